// The built door program with a caller on a line, for end-to-end tests: the test is the caller's
// terminal at the master side of a pseudo-terminal (or the other end of a socket pair or of pipes
// on the door's standard handles), in a door directory laid out with lists and title screens.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

extern char** environ;

namespace velmor::test {

using Clock = std::chrono::steady_clock;

inline constexpr auto patience = std::chrono::seconds(15);
inline constexpr int64_t hang_up_grace_ms = 1000;  // a hung-up door ends within this

inline const std::string cursor_report_request = "\x1b[6n";
// The character-set probe that follows a whole answer: column 1, a letter of two UTF-8 bytes, the request.
inline const std::string charset_probe = "\r\xC3\xA4" + cursor_report_request;
inline const std::string last_long_line = "THE VERY LAST LINE OF THE LONG LIST";

// The door's working directory, which is also drive C: the configuration, the index, the title
// screens and two lists, a short one and one far longer than any line can take at once.
void lay_out_door(const TempDir& dir, const std::string& drop_file_path);

// A DOOR.SYS for JOHN SMITH on COM1: at 2400 with 60 minutes left, in LF line ends, so that the
// door's rewrite (CR LF) shows.
std::string door_sys_lf();

// The door program with the test as its caller's terminal.
struct RemoteDoor {
  TempDir dir;
  test::PtyPair pty;
  pid_t pid = -1;
  std::optional<int> status;
  std::string received;                // every byte the door sent to the caller
  size_t looked_at = 0;                // where the next read_until looks from
  size_t answered = 0;                 // terminal queries answered so far
  int write_end = -1;                  // with pipes: the test's end of the door's standard input
  int read_end = -1;                   // with pipes: the test's end of the door's standard output
  bool answers = true;                 // false: the caller's terminal does not answer the query
  std::string com1 = pty.slave_path;   // the device VELMOR_COM1 names
  std::vector<std::string> extra_env;  // more of the door's environment (TERM among them)
  int64_t max_file_bytes = -1;         // the file-size limit the BBS runs the door under, when not negative
  bool error_on_the_line = false;      // standard error is the caller's line too, as WWIV hands a door its pty
  std::string program = VELMOR_BIN_DIR "/door/velmor";  // or a shell that starts the door as a host does
  int slave = -1;                                       // with start_on_pty: the test's own descriptor of the slave
  termios slave_before{};                               // the slave's settings as the door found them
  // How the caller's terminal puts what is typed on the line (a telnet client adds its protocol).
  std::function<std::string(const std::string&)> as_sent;

  RemoteDoor() { ::fcntl(pty.master, F_SETFD, FD_CLOEXEC); }
  ~RemoteDoor() {
    if (pid > 0 && !status) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    for (const int fd : {write_end, read_end, slave})
      if (fd >= 0) ::close(fd);
  }
  RemoteDoor(const RemoteDoor&) = delete;
  RemoteDoor& operator=(const RemoteDoor&) = delete;

  // Starts the door in the directory with the pty as COM1. Its standard input and output are the
  // given descriptors (for /FD), else /dev/null and a file (closed_handle: that one is not open at
  // all); standard error goes to a file as well. With `controlling`, standard input is made the
  // door's controlling terminal, as forkpty() and node-pty hand a pty over.
  void start(const std::vector<std::string>& args, int in_fd = -1, int out_fd = -1, bool controlling = false,
             int closed_handle = -1) {
    std::vector<std::string> env_text{"VELMOR_COM1=" + com1, "VELMOR_DRIVE_C=" + dir.path.string()};
    for (const std::string& v : extra_env) env_text.push_back(v);
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      const bool replaced = v.rfind("TERM=", 0) == 0 && !extra_env.empty();
      if (v.rfind("VELMOR_", 0) != 0 && v.rfind("PCB", 0) != 0 && !replaced) env_text.push_back(v);
    }
    std::vector<char*> envp;
    for (std::string& v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program_text = program;
    std::vector<std::string> arg_text = args;
    std::vector<char*> argv{program_text.data()};
    for (std::string& a : arg_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string dir_text = dir.path.string();
    const std::string out_path = (dir.path / "stdout.txt").string();
    const std::string err_path = (dir.path / "stderr.txt").string();

    pid = ::fork();
    if (pid == 0) {
      // Only calls that are safe after fork: no terminal of its own, the handles, then exec.
      ::setsid();
      const int in = in_fd >= 0 ? in_fd : ::open("/dev/null", O_RDONLY);
      const int out = out_fd >= 0 ? out_fd : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = error_on_the_line ? out : ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0 || ::chdir(dir_text.c_str()) != 0) ::_exit(127);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      if (controlling && ::ioctl(0, TIOCSCTTY, 0) != 0) ::_exit(127);
      if (closed_handle >= 0) ::close(closed_handle);
      // As `ulimit -f` leaves it: a write past the limit sends SIGXFSZ, which ends a program by default.
      const rlimit file_size{static_cast<rlim_t>(max_file_bytes), static_cast<rlim_t>(max_file_bytes)};
      if (max_file_bytes >= 0 && (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &file_size) != 0))
        ::_exit(127);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }

  // The door's standard handles are the pty's slave: raw, or in the default mode a fresh pty has
  // (line editing, echo, signals from keys) and the door's controlling terminal. The test keeps
  // the slave open to look at its settings.
  void start_on_pty(const std::vector<std::string>& args, bool raw) {
    slave = ::open(pty.slave_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios settings{};
    ::tcgetattr(slave, &settings);
    if (raw) ::cfmakeraw(&settings);
    ::tcsetattr(slave, TCSANOW, &settings);
    ::tcgetattr(slave, &slave_before);
    // Handles that survive exec: dup2 in the child clears close-on-exec on 0 and 1.
    start(args, slave, slave, !raw);
  }

  // The door's standard handles are one end of a socket pair; the test holds the other.
  void start_on_socket(const std::vector<std::string>& args) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    start(args, ends[0], ends[0]);
    ::close(ends[0]);
    write_end = ends[1];
    read_end = ::dup(ends[1]);
  }

  // The door's standard handles are two pipes whose other ends the test holds (closed_handle: that
  // standard handle is not open when the door starts).
  void start_on_pipes(const std::vector<std::string>& args, int closed_handle = -1) {
    int to_door[2], from_door[2];
    ASSERT_EQ(::pipe2(to_door, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(from_door, O_CLOEXEC), 0);
    start(args, to_door[0], from_door[1], false, closed_handle);
    ::close(to_door[0]);
    ::close(from_door[1]);
    write_end = to_door[1];
    read_end = from_door[0];
  }

  int caller_fd() const { return read_end >= 0 ? read_end : pty.master; }

  // Takes what the door sent within a few milliseconds, answers each terminal query at once, and
  // notes when the door has ended.
  void take_output() {
    pollfd p{caller_fd(), POLLIN, 0};
    if (caller_fd() >= 0 && ::poll(&p, 1, 10) == 1 && (p.revents & POLLIN)) {
      char buf[4096];
      const ssize_t n = ::read(caller_fd(), buf, sizeof buf);
      if (n > 0) received.append(buf, static_cast<size_t>(n));
    } else if (caller_fd() < 0 || (p.revents & POLLHUP)) {
      ::poll(nullptr, 0, 10);
    }
    for (size_t at; answers && (at = received.find(cursor_report_request, answered)) != std::string::npos;) {
      answered = at + cursor_report_request.size();
      type("\x1b[1;1R");
    }
    int raw_status = 0;
    if (!status && ::waitpid(pid, &raw_status, WNOHANG) == pid) status = raw_status;
  }

  // Reads a few bytes at a time, as a BBS relaying to a slow caller does, and stops reading the
  // moment the door has ended, as BBS packages that throw away what is left do.
  void read_slowly_until_the_end() {
    const auto until = Clock::now() + patience;
    while (!status && Clock::now() < until) {
      int raw_status = 0;
      if (::waitpid(pid, &raw_status, WNOHANG) == pid) {
        status = raw_status;
        break;
      }
      pollfd p{caller_fd(), POLLIN, 0};
      if (::poll(&p, 1, 10) == 1 && (p.revents & POLLIN)) {
        char buf[16];
        const ssize_t n = ::read(caller_fd(), buf, sizeof buf);
        if (n > 0) received.append(buf, static_cast<size_t>(n));
      }
      for (size_t at; answers && (at = received.find(cursor_report_request, answered)) != std::string::npos;) {
        answered = at + cursor_report_request.size();
        type("\x1b[1;1R");
      }
      ::poll(nullptr, 0, 10);
    }
  }

  // Reads until the text has come after what earlier calls found; false after some seconds.
  bool read_until(const std::string& text) {
    const auto until = Clock::now() + patience;
    while (received.find(text, looked_at) == std::string::npos && Clock::now() < until && !status) take_output();
    const size_t at = received.find(text, looked_at);
    if (at == std::string::npos) return false;
    looked_at = at + text.size();
    return true;
  }

  void type(const std::string& keys) {
    const std::string bytes = as_sent ? as_sent(keys) : keys;
    if (write_end >= 0)
      (void)!::write(write_end, bytes.data(), bytes.size());
    else if (pty.master >= 0)
      pty.send(bytes);
  }

  // Waits, bounded, for the door to end; its exit code, or none when it did not end in time.
  std::optional<int> exit_code_within(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (!status && Clock::now() < until) {
      if (caller_fd() >= 0) {
        take_output();
      } else {
        int raw_status = 0;
        if (::waitpid(pid, &raw_status, WNOHANG) == pid)
          status = raw_status;
        else
          ::poll(nullptr, 0, 5);
      }
    }
    if (!status || !WIFEXITED(*status)) return std::nullopt;
    return WEXITSTATUS(*status);
  }

  // The caller goes away; the door must then end within the grace time. True when it did, with 0.
  bool ends_after(const std::function<void()>& hang_up) {
    hang_up();
    const auto t0 = Clock::now();
    const std::optional<int> code = exit_code_within(std::chrono::milliseconds(hang_up_grace_ms));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_EQ(code, 0) << "ended after " << took << " ms";
    return code == 0;
  }

  std::string door_sys_line(size_t n) const {
    const std::vector<std::string> lines = split_lines(dir.read("DOOR.SYS"));
    return n <= lines.size() ? lines[n - 1] : "";
  }

  // Nothing went to standard error, nor to standard output unless that was the caller's line.
  void expect_quiet_handles(bool stdout_is_the_line = false) const {
    EXPECT_EQ(dir.read("stderr.txt"), "");
    if (!stdout_is_the_line) {
      EXPECT_EQ(dir.read("stdout.txt"), "");
    }
    EXPECT_FALSE(dir.exists("TAMBLN.ERR")) << dir.read("TAMBLN.ERR");
  }
};

// The caller reaches the menu: the title screen, a key, the first menu page.
void reach_menu(RemoteDoor& door, const std::string& key = " ");

// From the menu: reads list 1, comes back to the menu and quits; the door must end with 0.
void list_and_quit(RemoteDoor& door);

}  // namespace velmor::test
