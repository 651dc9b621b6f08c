// Measures the door as a BBS runs it, on real pseudo-terminals: the time from exec to the first byte
// on the caller's line, the processor time a door waiting at the menu uses in 10 seconds, its peak
// memory, and how much later than a bare pseudo-terminal echo a typed key comes back. Then the same
// door headless (/FD, the caller on its standard handles): how often it wakes in 10 seconds at the
// menu, with nobody watching and with a watcher on its socket, and its echo watched and unwatched.
// Before that, the waits a caller feels, each against its floor measured in the same run (medians
// of several runs):
//   - exec to the whole title screen when the caller answers the ANSI query and the probe at once,
//     against the pty's round trip (goal: at most 20 ms more);
//   - the same when the caller never answers, against the two tries' limits (goal: no worse);
//   - a key to the last byte of a list page, against one process opening and reading the list file
//     and writing the same bytes at once (goal: at most 2 times); the same page among 10,000 list
//     files with lower-case names, against upper-case ones (goal: at most 1.5 times);
//   - the title key, pressed once the title screen has been out for 100 ms, to the whole first menu
//     page with a 10,000-record index, against the same with the 12-record index of the examples
//     (the door reads the index while the title screen is up);
//   - Q at the menu to the door's exit, against Q to the farewell's last byte, on the pty and on a
//     DOOR32.SYS TCP socket (goal on the pty: at most 250 ms after it), and whether a host that
//     stops reading at the door's exit got the farewell whole;
//   - a caller typing 20 keys 30 ms apart over that socket: the latest echo against a bare
//     socket's (goal: at most 5 ms later).
//
//   door_measure <velmor binary> <examples folder> [group]
//
// The door runs with the caller on one pty (VELMOR_COM1), or on the TCP socket, and the sysop's
// terminal on another.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Pty {
  int master = -1;
  std::string slave;
};

Pty open_pty() {
  Pty p;
  p.master = posix_openpt(O_RDWR | O_NOCTTY);
  if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0) {
    std::perror("pty");
    std::exit(1);
  }
  p.slave = ptsname(p.master);
  return p;
}

// Reads what has arrived on the masters; the sysop's terminal is drained so the door never blocks.
struct Peer {
  Pty caller;
  Pty local;
  std::string from_door;
  int watcher = -1;          // a watcher's socket, drained as a watcher that keeps up would
  std::string enter = "\r";  // a telnet client sends CR NUL

  // Waits up to timeout_ms for `text` to appear in what the caller received; true when it did.
  bool wait_for(const std::string& text, int timeout_ms) {
    const auto start = Clock::now();
    while (from_door.find(text) == std::string::npos) {
      if (ms_since(start) > timeout_ms) return false;
      pump(50);
    }
    return true;
  }
  // Reads for up to ms; returns whether the caller side got anything.
  bool pump(int ms) {
    pollfd fds[3] = {{caller.master, POLLIN, 0}, {local.master, POLLIN, 0}, {watcher, POLLIN, 0}};
    if (poll(fds, 3, ms) <= 0) return false;
    char screen[8192];
    if (fds[2].revents & POLLIN) (void)!recv(watcher, screen, sizeof screen, MSG_DONTWAIT);
    if (!(fds[0].revents & POLLIN) && !(fds[1].revents & POLLIN) && (fds[2].revents & POLLIN)) return false;
    if (!(fds[0].revents & POLLIN) && !(fds[1].revents & POLLIN)) {
      usleep(100);  // a side without a reader yet only hangs up
      return false;
    }
    char buf[4096];
    bool got = false;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(caller.master, buf, sizeof buf);
      if (n > 0) {
        from_door.append(buf, static_cast<size_t>(n));
        got = true;
      }
    }
    if (fds[1].revents & POLLIN) (void)!read(local.master, buf, sizeof buf);
    return got;
  }
  void send(const std::string& bytes) { (void)!write(caller.master, bytes.data(), bytes.size()); }
};

void make_raw(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  close(fd);
}

// Processor time of a process in nanoseconds, from the scheduler's account.
long long cpu_ns(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
  long long on_cpu = 0;
  f >> on_cpu;
  return on_cpu;
}

// A number from the process's status file ("VmHWM", "voluntary_ctxt_switches").
long status_value(pid_t pid, const std::string& name) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  return -1;
}

long peak_kib(pid_t pid) { return status_value(pid, "VmHWM"); }

// How often the process went to sleep and woke again in the next ms milliseconds.
long wakeups_in(pid_t pid, Peer& peer, int ms) {
  const long before = status_value(pid, "voluntary_ctxt_switches");
  const auto start = Clock::now();
  while (ms_since(start) < ms) peer.pump(200);
  return status_value(pid, "voluntary_ctxt_switches") - before;
}

// An index of n records for the examples' list TT0101.95, titled by their numbers.
std::string index_of(int records) {
  std::string bytes;
  for (int k = 1; k <= records; ++k) {
    std::string record(176, ' ');
    record.replace(0, 9, "TT0101.95");
    const std::string title = "TOP TEN LIST NUMBER " + std::to_string(k);
    record.replace(16, title.size(), title);
    bytes += record;
  }
  return bytes;
}

// How the lists folder of a measured door is laid out: as in the examples, or with 10,000 list
// files in all under upper-case or lower-case names.
enum class Lists { examples, many_upper, many_lower };

std::string lower_case(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Fills the lists folder up to 10,000 files (lists of other years), renaming them all in lower case
// for many_lower.
void lay_out_lists(const std::string& dir, Lists lists) {
  if (lists == Lists::examples) return;
  const std::filesystem::path folder = std::filesystem::path(dir) / "lists";
  std::vector<std::filesystem::path> kept(std::filesystem::directory_iterator(folder), {});
  const std::string list = "Top ten things\r\n 1. One\r\n";
  for (size_t n = kept.size(); n < 10000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "TT%04zu.%02zu", n % 10000, 10 + n / 10000);
    std::ofstream(folder / name, std::ios::binary) << list;
    kept.push_back(folder / name);
  }
  if (lists == Lists::many_lower)
    for (const auto& path : kept) std::filesystem::rename(path, folder / lower_case(path.filename().string()));
}

// A door run in a scratch copy of the examples, with a DOOR.SYS that puts the caller on COM1.
std::string prepare(const std::string& examples, int records = 1, Lists lists = Lists::examples) {
  char pattern[] = "/tmp/velmor-measure-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  std::filesystem::copy(examples, dir, std::filesystem::copy_options::recursive);
  const std::string door_sys = dir + "/bbs/node1/door.sys";
  std::ifstream in(door_sys, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  // Lines 1 and 2: the port and the connect speed of a caller on the line.
  const size_t second = text.find("\r\n") + 2;
  const size_t third = text.find("\r\n", second) + 2;
  text = "COM1:\r\n38400\r\n" + text.substr(third);
  std::ofstream(door_sys, std::ios::binary) << text;
  std::ofstream(dir + "/tentrix.idx", std::ios::binary) << index_of(records);
  lay_out_lists(dir, lists);
  return dir;
}

// The door's copy of the examples read from DOOR32.SYS, which hands it the caller's TCP socket.
void hand_over_socket(const std::string& dir, int socket) {
  const std::string cfg = dir + "/velmor.cfg";
  std::ifstream in(cfg, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::ofstream(cfg, std::ios::binary) << "C:\\BBS\\NODE1\\DOOR32.SYS" << text.substr(text.find("\r\n"));
  std::ofstream(dir + "/bbs/node1/door32.sys", std::ios::binary)
      << "2\r\n"
      << socket << "\r\n38400\r\nSynchronet 3.19c\r\n12\r\nJOHN SMITH\r\nJOHNNY\r\n50\r\n60\r\n1\r\n1\r\n";
}

// A connected pair of loopback TCP sockets as a BBS's telnet server holds them: the door's end
// (inherited by the door) and the caller's.
struct TcpLine {
  int door = -1;
  int caller = -1;
};

TcpLine tcp_line() {
  const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listening, 1) != 0 ||
      getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    std::perror("tcp");
    std::exit(1);
  }
  TcpLine t;
  t.caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(t.caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::perror("tcp connect");
    std::exit(1);
  }
  t.door = accept(listening, nullptr, nullptr);  // inherited by the door
  close(listening);
  return t;
}

// The door with the sysop's terminal on its standard handles and the caller on COM1, or headless
// with the caller on its standard handles (/FD).
pid_t start_door(const std::string& velmor, const std::string& dir, const Peer& peer, bool headless) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int tty = open((headless ? peer.caller.slave : peer.local.slave).c_str(), O_RDWR);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("VELMOR_DRIVE_C", dir.c_str(), 1);
    setenv("VELMOR_COM1", peer.caller.slave.c_str(), 1);
    setenv("TERM", "xterm", 1);
    execl(velmor.c_str(), velmor.c_str(), "velmor.cfg", headless ? "/FD" : nullptr, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Answers the terminal query with the report given, and the character-set probe that follows it as
// a CP437 terminal does (the probe's two bytes moved its cursor from column 1 to 3), each at once.
bool answer_queries(Peer& peer, const std::string& report) {
  if (!peer.wait_for("\x1b[6n", 3000)) return false;
  peer.send(report);
  if (!peer.wait_for("\xC3\xA4\x1b[6n", 3000)) return false;
  peer.send("\x1b[24;3R");
  return true;
}

// Answers the terminal query and goes on from the title screen to the menu; false when the door
// did not get there.
bool reach_menu(Peer& peer) {
  answer_queries(peer, "\x1b[1;1R");
  const bool titled = peer.wait_for("Press any key", 10000);
  peer.send(" ");
  return titled && peer.wait_for("Your Choice is", 5000);
}

// Quits at the menu; the door's exit status, -1 when it did not end.
int quit(Peer& peer, pid_t door) {
  peer.send("Q\r");
  int status = 0;
  const auto end_start = Clock::now();
  while (waitpid(door, &status, WNOHANG) == 0 && ms_since(end_start) < 5000) peer.pump(50);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A watcher on node 1's socket in the door's directory, or -1.
int attach_watcher(const std::string& dir) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dir + "/velmor-node1.sock";
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  std::perror("watch socket");
  return -1;
}

// The round trip of one byte through a bare pseudo-terminal and a process that echoes it.
double bare_echo_us(int rounds) {
  Pty p = open_pty();
  make_raw(p.slave);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(p.slave.c_str(), O_RDWR | O_NOCTTY);
    char c;
    while (read(fd, &c, 1) == 1) (void)!write(fd, &c, 1);
    _exit(0);
  }
  usleep(100000);
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) {
    const auto t = Clock::now();
    (void)!write(p.master, "x", 1);
    char c;
    pollfd fd{p.master, POLLIN, 0};
    poll(&fd, 1, 1000);
    (void)!read(p.master, &c, 1);
    samples.push_back(ms_since(t) * 1000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(p.master);
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// The round trip of a typed digit and its echo at the menu prompt (erased again with a backspace).
double door_echo_us(Peer& peer, int rounds) {
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) {
    peer.from_door.clear();
    const auto t = Clock::now();
    peer.send("5");
    while (peer.from_door.find('5') == std::string::npos && ms_since(t) < 1000) peer.pump(1000);
    samples.push_back(ms_since(t) * 1000);
    peer.send("\b");
    peer.wait_for("\b \b", 1000);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// One door started for a measurement, on fresh ptys in a fresh copy of the examples.
struct Visit {
  Peer peer{open_pty(), open_pty(), {}};
  std::string dir;
  pid_t door = -1;
  Clock::time_point started;

  Visit(const std::string& velmor, const std::string& examples, int records, Lists lists = Lists::examples)
      : dir(prepare(examples, records, lists)) {
    make_raw(peer.caller.slave);
    started = Clock::now();
    door = start_door(velmor, dir, peer, false);
  }
  // The caller on a TCP socket that DOOR32.SYS hands over, instead of the COM1 pty.
  Visit(const std::string& velmor, const std::string& examples, TcpLine tcp) : dir(prepare(examples, 12)) {
    hand_over_socket(dir, tcp.door);
    close(peer.caller.master);
    peer.caller.master = tcp.caller;
    started = Clock::now();
    door = start_door(velmor, dir, peer, false);
    close(tcp.door);
  }
  ~Visit() {
    peer.send("Q" + peer.enter);
    const auto end_start = Clock::now();
    while (waitpid(door, nullptr, WNOHANG) == 0 && ms_since(end_start) < 5000) peer.pump(50);
    if (waitpid(door, nullptr, WNOHANG) == 0) {
      kill(door, SIGKILL);
      waitpid(door, nullptr, 0);
    }
    close(peer.caller.master);
    close(peer.local.master);
    std::filesystem::remove_all(dir);
  }
  // Reads until nothing more comes to the caller for quiet_ms.
  void settle(int quiet_ms) {
    auto last = Clock::now();
    while (ms_since(last) < quiet_ms)
      if (peer.pump(quiet_ms)) last = Clock::now();
  }
};

const std::string title_end = "Press any key to continue";
const std::string menu_end = "Your Choice is";

// Exec to the title screen's last line, answering the ANSI query at once or never.
double title_ms(const std::string& velmor, const std::string& examples, bool answer) {
  Visit v(velmor, examples, 12);
  if (answer) answer_queries(v.peer, "\x1b[24;80R");
  if (!v.peer.wait_for(title_end, 10000)) return -1;
  const double ms = ms_since(v.started);
  v.settle(100);
  v.peer.send(" ");
  v.peer.wait_for(menu_end, 5000);
  return ms;
}

// The title key to the first menu page's prompt, with an index of the given records.
double menu_start_ms(const std::string& velmor, const std::string& examples, int records) {
  Visit v(velmor, examples, records);
  answer_queries(v.peer, "\x1b[24;80R");
  v.peer.wait_for(title_end, 10000);
  v.settle(100);
  v.peer.from_door.clear();
  const auto t = Clock::now();
  v.peer.send(" ");
  if (!v.peer.wait_for(menu_end, 10000)) return -1;
  return ms_since(t);
}

// A key to the last byte of what answers it, `expected` bytes in all.
double answer_ms(Peer& peer, const std::string& key, size_t expected) {
  peer.from_door.clear();
  const auto t = Clock::now();
  peer.send(key);
  while (peer.from_door.size() < expected && ms_since(t) < 5000) peer.pump(1000);
  return ms_since(t);
}

// How long the door has been quiet when a measured key comes. The floor gets its keys after the same
// pause: a processor that has been idle that long takes longer to wake than one kept busy by keys
// in a row, and only the same pause compares the two.
constexpr int quiet_before_key_ms = 100;

// A process on a bare pty that, for every key it reads, opens and reads the list file and writes the
// page at once: the least the door's list page can cost.
double one_write_page_ms(const std::string& page, const std::string& list_file, int rounds) {
  Peer peer{open_pty(), open_pty(), {}};
  make_raw(peer.caller.slave);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(peer.caller.slave.c_str(), O_RDWR | O_NOCTTY);
    char c;
    while (read(fd, &c, 1) == 1) {
      const int list = open(list_file.c_str(), O_RDONLY);
      char text[8192];
      (void)!read(list, text, sizeof text);
      close(list);
      (void)!write(fd, page.data(), page.size());
    }
    _exit(0);
  }
  usleep(100000);
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) {
    usleep(quiet_before_key_ms * 1000);
    samples.push_back(answer_ms(peer, "x", page.size()));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(peer.caller.master);
  close(peer.local.master);
  return median(samples);
}

// A key to the last byte of list 1's page at the menu (median of the rounds); its bytes in `page`.
double door_list_page_ms(const std::string& velmor, const std::string& examples, int rounds, Lists lists,
                         std::string& page) {
  Visit v(velmor, examples, 12, lists);
  answer_queries(v.peer, "\x1b[24;80R");
  v.peer.wait_for(title_end, 10000);
  v.settle(100);
  v.peer.send(" ");
  v.peer.wait_for(menu_end, 5000);
  v.settle(200);
  // The page once, to know its bytes: the echo, the list and its continue prompt.
  v.peer.from_door.clear();
  v.peer.send("1\r");
  v.settle(300);
  page = v.peer.from_door;
  std::vector<double> door_samples;
  for (int i = 0; i < rounds; ++i) {
    v.peer.send("\r");
    v.peer.wait_for(menu_end, 5000);
    v.settle(quiet_before_key_ms);
    door_samples.push_back(answer_ms(v.peer, "1\r", page.size()));
    v.settle(50);
  }
  v.peer.send("\r");  // back at the menu, so that the visit ends with its Q
  v.peer.wait_for(menu_end, 5000);
  return median(door_samples);
}

// The list page against one process opening, reading and writing it; then the same page with
// 10,000 list files under lower-case names against upper-case ones.
void list_page(const std::string& velmor, const std::string& examples, int rounds) {
  std::string page;
  const double door = door_list_page_ms(velmor, examples, rounds, Lists::examples, page);
  const double floor = one_write_page_ms(page, examples + "/lists/TT0101.95", rounds);
  std::printf(
      "key to the last byte of a list page (%zu bytes): %.3f ms; one process opening, reading and writing it "
      "%.3f ms; ratio %.2f (goal: at most 2)\n",
      page.size(), door, floor, door / floor);
  std::vector<double> upper, lower;
  for (int i = 0; i < 3; ++i) {
    upper.push_back(door_list_page_ms(velmor, examples, rounds, Lists::many_upper, page));
    lower.push_back(door_list_page_ms(velmor, examples, rounds, Lists::many_lower, page));
  }
  std::printf(
      "the same page among 10,000 list files with lower-case names: %.3f ms; upper-case names %.3f ms; "
      "ratio %.2f (goal: at most 1.5)\n",
      median(lower), median(upper), median(lower) / median(upper));
}

// What a host sees of the door's end after Q at the menu.
struct Leaving {
  double last_byte_ms = -1;  // Q to the last byte of the farewell
  double exit_ms = -1;       // Q to the door's exit
  std::string farewell;      // what came after Q
};

// Quits at the menu. A host that reads on takes every byte as it comes and sees the exit; a host
// that stops reading at the exit (Synchronet) looks for the exit every 10 ms before it reads.
// The caller has read the menu for a while first, so that a caller at the drop file's speed has had
// all of it: the door's end waits for what its speed cannot have carried yet.
Leaving leave(Visit& v, bool stops_at_exit) {
  v.settle(1500);
  v.peer.from_door.clear();
  Leaving l;
  const auto t = Clock::now();
  v.peer.send("Q" + v.peer.enter);
  while (ms_since(t) < 5000) {
    if (waitpid(v.door, nullptr, WNOHANG) == v.door) {
      l.exit_ms = ms_since(t);
      break;
    }
    if (stops_at_exit) {
      usleep(10000);
      v.peer.pump(0);
    } else if (v.peer.pump(1)) {
      l.last_byte_ms = ms_since(t);
    }
  }
  if (!stops_at_exit)
    while (v.peer.pump(20)) l.last_byte_ms = ms_since(t);  // a last byte read after the exit was seen
  l.farewell = v.peer.from_door;
  return l;
}

// Q to the door's exit against Q to the farewell's last byte, on the COM1 pty and on a DOOR32.SYS
// TCP socket; and how often a host that stops reading at the exit got the farewell whole.
void leaving(const std::string& velmor, const std::string& examples) {
  const int runs = 7;
  std::vector<double> pty_exit, pty_last, socket_exit, socket_last;
  std::string whole_farewell;
  int whole = 0;
  for (int i = 0; i < runs; ++i) {
    {
      Visit v(velmor, examples, 12);
      reach_menu(v.peer);
      const Leaving l = leave(v, false);
      pty_exit.push_back(l.exit_ms);
      pty_last.push_back(l.last_byte_ms);
      whole_farewell = l.farewell;
    }
    {
      Visit v(velmor, examples, 12);
      reach_menu(v.peer);
      whole += leave(v, true).farewell == whole_farewell ? 1 : 0;
    }
    {
      Visit v(velmor, examples, tcp_line());
      v.peer.enter = std::string("\r\0", 2);
      reach_menu(v.peer);
      const Leaving l = leave(v, false);
      socket_exit.push_back(l.exit_ms);
      socket_last.push_back(l.last_byte_ms);
    }
  }
  std::printf(
      "Q to the door's exit on a pty, host reading on: %.1f ms; Q to the farewell's last byte %.1f ms; "
      "%.1f ms after it (goal: at most 250)\n",
      median(pty_exit), median(pty_last), median(pty_exit) - median(pty_last));
  std::printf("farewell whole for a host that stops reading at the door's exit: %d of %d visits (%zu bytes)\n", whole,
              runs, whole_farewell.size());
  std::printf(
      "Q to the door's exit on a DOOR32.SYS TCP socket: %.1f ms; Q to the farewell's last byte %.1f ms; "
      "%.1f ms after it\n",
      median(socket_exit), median(socket_last), median(socket_exit) - median(socket_last));
}

// Keys 30 ms apart, a digit and a backspace in turn, and each one's time to its echo in ms.
std::vector<double> typed_echo_ms(Peer& peer, int keys) {
  std::vector<double> samples;
  for (int i = 0; i < keys; ++i) {
    usleep(30000);
    const bool digit = i % 2 == 0;
    peer.from_door.clear();
    const auto t = Clock::now();
    peer.send(digit ? "5" : "\b");
    peer.wait_for(digit ? "5" : "\b \b", 1000);
    samples.push_back(ms_since(t));
  }
  return samples;
}

// The same keys echoed by a process on a bare TCP socket, one write for each read.
std::vector<double> bare_socket_echo_ms(int keys) {
  const TcpLine tcp = tcp_line();
  const pid_t pid = fork();
  if (pid == 0) {
    char c[64];
    ssize_t n;
    while ((n = read(tcp.door, c, sizeof c)) > 0) (void)!write(tcp.door, c, static_cast<size_t>(n));
    _exit(0);
  }
  close(tcp.door);
  Peer peer{open_pty(), open_pty(), {}};
  close(peer.caller.master);
  peer.caller.master = tcp.caller;
  std::vector<double> samples;
  for (int i = 0; i < keys; ++i) {
    usleep(30000);
    const std::string key = i % 2 == 0 ? "5" : "\b \b";
    peer.from_door.clear();
    const auto t = Clock::now();
    peer.send(key);
    peer.wait_for(key, 1000);
    samples.push_back(ms_since(t));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(peer.caller.master);
  close(peer.local.master);
  return samples;
}

// A caller typing 20 keys 30 ms apart at the menu over a DOOR32.SYS TCP socket, against the bare
// socket: the latest echo of each visit (medians of five).
void socket_echo(const std::string& velmor, const std::string& examples) {
  std::vector<double> door_worst, bare_worst, door_typical, bare_typical;
  for (int i = 0; i < 5; ++i) {
    {
      Visit v(velmor, examples, tcp_line());
      v.peer.enter = std::string("\r\0", 2);
      reach_menu(v.peer);
      v.settle(200);
      const std::vector<double> echo = typed_echo_ms(v.peer, 20);
      door_worst.push_back(*std::max_element(echo.begin(), echo.end()));
      door_typical.push_back(median(echo));
    }
    const std::vector<double> echo = bare_socket_echo_ms(20);
    bare_worst.push_back(*std::max_element(echo.begin(), echo.end()));
    bare_typical.push_back(median(echo));
  }
  std::printf(
      "key to echo over a TCP socket line, 20 keys 30 ms apart: latest %.2f ms (median %.3f); bare socket "
      "latest %.2f ms (median %.3f); %.2f ms later (goal: at most 5)\n",
      median(door_worst), median(door_typical), median(bare_worst), median(bare_typical),
      median(door_worst) - median(bare_worst));
}

}  // namespace

// The door headless at its menu: wake-ups in 10 s unwatched and watched, the echo while watched.
int measure_headless(const std::string& velmor, const std::string& examples, double bare_us) {
  Peer peer{open_pty(), open_pty(), {}};
  make_raw(peer.caller.slave);
  const std::string dir = prepare(examples);
  const pid_t door = start_door(velmor, dir, peer, true);
  if (!reach_menu(peer)) {
    std::fprintf(stderr, "the headless door did not reach its menu; it sent %zu bytes\n", peer.from_door.size());
    kill(door, SIGKILL);
    return 1;
  }
  peer.pump(500);
  const long unwatched = wakeups_in(door, peer, 10000);
  long long cpu_before = cpu_ns(door);
  const double unwatched_echo_us = door_echo_us(peer, 200);
  const double unwatched_cpu_ms = static_cast<double>(cpu_ns(door) - cpu_before) / 1e6;
  peer.watcher = attach_watcher(dir);
  peer.pump(500);
  const long watched = wakeups_in(door, peer, 10000);
  cpu_before = cpu_ns(door);
  const double echo_us = door_echo_us(peer, 200);
  const double watched_cpu_ms = static_cast<double>(cpu_ns(door) - cpu_before) / 1e6;
  const int status = quit(peer, door);
  if (peer.watcher >= 0) close(peer.watcher);
  std::filesystem::remove_all(dir);

  std::printf("headless door's wake-ups in 10 s at the menu: %ld unwatched, %ld watched\n", unwatched, watched);
  std::printf(
      "headless door's echo of a key while watched: %.1f us; unwatched %.1f us; ratio %.2f (goal: at most 1.3; "
      "bare pty echo %.1f us)\n",
      echo_us, unwatched_echo_us, echo_us / unwatched_echo_us, bare_us);
  std::printf("headless door's processor time for 200 echoes: %.2f ms watched, %.2f ms unwatched\n", watched_cpu_ms,
              unwatched_cpu_ms);
  std::printf("headless door's exit status after Q: %d\n", status);
  return 0;
}

// The figures of the waits a caller feels, each against its floor (medians of five visits).
void caller_waits(const std::string& velmor, const std::string& examples, double bare_us) {
  const int runs = 5;
  std::vector<double> answered, silent;
  for (int i = 0; i < runs; ++i) {
    answered.push_back(title_ms(velmor, examples, true));
    silent.push_back(title_ms(velmor, examples, false));
  }
  const double round_trip_ms = bare_us / 1000;
  const double tries_ms = 2 * 2 * 18 * 10000.0 / 182;  // two tries of 2 seconds of 18 ticks each
  const double title = median(answered);
  std::printf(
      "exec to the whole title screen, query answered at once: %.1f ms; pty round trip %.3f ms; "
      "%.1f ms more (goal: at most 20)\n",
      title, round_trip_ms, title - round_trip_ms);
  const double never = median(silent);
  std::printf(
      "the same, query never answered: %.1f ms; the two tries' limits %.1f ms; ratio %.3f (goal: no worse "
      "than 3962 ms)\n",
      never, tries_ms, never / tries_ms);
}

void menu_start(const std::string& velmor, const std::string& examples) {
  std::vector<double> small_index, large_index;
  for (int i = 0; i < 7; ++i) {
    small_index.push_back(menu_start_ms(velmor, examples, 12));
    large_index.push_back(menu_start_ms(velmor, examples, 10000));
  }
  const double small = median(small_index), large = median(large_index);
  std::printf(
      "title key to the first menu page, 10,000-record index: %.2f ms; 12-record index %.2f ms; ratio %.2f "
      "(goal: at most 3)\n",
      large, small, large / small);
}

// The door waiting at its menu: exec to the first byte, processor time in 10 s, peak memory, echo.
int waiting_door(const std::string& velmor, const std::string& examples, double bare_us) {
  Peer peer{open_pty(), open_pty(), {}};
  make_raw(peer.caller.slave);
  const std::string dir = prepare(examples);

  const auto started = Clock::now();
  const pid_t door = start_door(velmor, dir, peer, false);
  while (peer.from_door.empty() && ms_since(started) < 5000) peer.pump(1000);
  const double first_byte_ms = ms_since(started);

  if (!reach_menu(peer)) {
    std::fprintf(stderr, "the door did not reach its menu; it sent %zu bytes\n", peer.from_door.size());
    kill(door, SIGKILL);
    return 1;
  }
  peer.pump(500);

  const long long cpu_before = cpu_ns(door);
  const auto wait_start = Clock::now();
  while (ms_since(wait_start) < 10000) peer.pump(200);
  const double idle_cpu_ms = static_cast<double>(cpu_ns(door) - cpu_before) / 1e6;

  const double echo_us = door_echo_us(peer, 200);
  const long peak = peak_kib(door);
  const int status = quit(peer, door);
  std::filesystem::remove_all(dir);

  std::printf("exec to first byte on the caller's line: %.2f ms\n", first_byte_ms);
  std::printf("processor time waiting 10 s at the menu: %.3f ms\n", idle_cpu_ms);
  std::printf("peak memory while waiting: %ld KiB\n", peak);
  std::printf("echo of a key: %.1f us (bare pty echo %.1f us, difference %.1f us)\n", echo_us, bare_us,
              echo_us - bare_us);
  std::printf("exit status after Q: %d\n", status);
  return 0;
}

int main(int argc, char** argv) {
  const std::string only = argc == 4 ? argv[3] : "";
  const std::vector<std::string> figures = {"waiting", "title",       "list-page", "menu-start",
                                            "leaving", "socket-echo", "headless"};
  if (argc < 3 || argc > 4 || (argc == 4 && std::find(figures.begin(), figures.end(), only) == figures.end())) {
    std::fprintf(stderr,
                 "usage: %s <velmor binary> <examples folder> "
                 "[waiting|title|list-page|menu-start|leaving|socket-echo|headless]\n",
                 argv[0]);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);  // a visit's last Q may meet a socket the door has left
  const std::string velmor = std::filesystem::absolute(argv[1]).string();
  const std::string examples = argv[2];
  const double bare_us = bare_echo_us(200);
  const auto wanted = [&](const char* figure) { return only.empty() || only == figure; };
  if (wanted("waiting") && waiting_door(velmor, examples, bare_us) != 0) return 1;
  if (wanted("title")) caller_waits(velmor, examples, bare_us);
  if (wanted("list-page")) list_page(velmor, examples, 21);
  if (wanted("menu-start")) menu_start(velmor, examples);
  if (wanted("leaving")) leaving(velmor, examples);
  if (wanted("socket-echo")) socket_echo(velmor, examples);
  if (wanted("headless")) return measure_headless(velmor, examples, bare_us);
  return 0;
}
