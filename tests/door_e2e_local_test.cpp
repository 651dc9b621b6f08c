// The built door program on a real pseudo-terminal, as the sysop runs it on the bundled examples for
// a caller who sits at the board (DOOR.SYS on COM0:): title screen, menu, a list, the menu again, Q.
// The door draws its screen through curses, so the test looks for texts in what the terminal got.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/door_session.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

extern char** environ;

namespace velmor {
namespace {

namespace fs = std::filesystem;

constexpr auto patience = std::chrono::seconds(15);

// The examples folder of the source tree (the fixtures live beside it, in tests/).
fs::path examples_dir() { return fs::path(VELMOR_EXAMPLES); }

// tentrix.idx for the lists of a folder, in name order, as the index builder would write it.
std::string index_of_lists(const fs::path& lists) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(lists)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<test::IndexEntry> entries;
  for (const std::string& name : names) {
    std::string title = split_lines(read_file((lists / name).string())).at(0);
    title.erase(0, title.find_first_not_of(' '));
    title.erase(title.find_last_not_of(' ') + 1);
    for (char& c : title)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    entries.push_back({name, title});
  }
  return test::index_bytes(entries);
}

// The door program running on the slave side of a pty, 80 x 25, with the test at the master.
struct DoorOnPty {
  test::PtyPair pty;
  pid_t pid = -1;
  std::optional<int> exit_status;
  std::string drawn;  // every byte the door wrote to its terminal

  DoorOnPty(const fs::path& dir, const std::vector<std::string>& args) {
    const winsize size{25, 80, 0, 0};
    ::ioctl(pty.master, TIOCSWINSZ, &size);
    std::vector<std::string> env_text = {"TERM=xterm", "VELMOR_DRIVE_C=" + dir.string()};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      if (v.rfind("TERM=", 0) != 0 && v.rfind("VELMOR_", 0) != 0) env_text.push_back(v);
    }
    std::vector<char*> envp, argv;
    for (std::string& v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = VELMOR_BIN_DIR "/door/velmor";
    argv.push_back(program.data());
    std::vector<std::string> arg_text = args;
    for (std::string& a : arg_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string dir_text = dir.string();

    pid = ::fork();
    if (pid == 0) {
      // Only calls that are safe after fork: a new session with the pty as its terminal, then exec.
      ::setsid();
      const int slave = ::open(pty.slave_path.c_str(), O_RDWR);
      if (slave < 0 || ::chdir(dir_text.c_str()) != 0) ::_exit(127);
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(slave, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }
  ~DoorOnPty() {
    if (pid > 0 && !exit_status) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  DoorOnPty(const DoorOnPty&) = delete;
  DoorOnPty& operator=(const DoorOnPty&) = delete;

  // Takes what the door drew within the next few milliseconds, and notes when it has ended.
  void take_output() {
    pollfd p{pty.master, POLLIN, 0};
    if (::poll(&p, 1, 20) == 1 && (p.revents & POLLIN)) {
      char buf[4096];
      const ssize_t n = ::read(pty.master, buf, sizeof buf);
      if (n > 0) drawn.append(buf, static_cast<size_t>(n));
    }
    int status = 0;
    if (!exit_status && ::waitpid(pid, &status, WNOHANG) == pid) exit_status = status;
  }
  // Waits, in short polls and for a bounded time, until the text has been drawn at or after `from`.
  bool drew(const std::string& text, size_t from) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (drawn.find(text, from) == std::string::npos && std::chrono::steady_clock::now() < until) take_output();
    return drawn.find(text, from) != std::string::npos;
  }
  // Types keys at the door; the output from here on is what they brought.
  size_t type(const std::string& keys) {
    pty.send(keys);
    return drawn.size();
  }
  // Waits, bounded, for the program to end and takes the last of its output; its exit code.
  std::optional<int> exit_code() {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!exit_status && std::chrono::steady_clock::now() < until) take_output();
    for (int i = 0; i < 10; ++i) take_output();  // what is still on its way
    if (!exit_status || !WIFEXITED(*exit_status)) return std::nullopt;
    return WEXITSTATUS(*exit_status);
  }
};

std::string door_sys_line(const std::string& text, size_t n) {
  const std::vector<std::string> lines = split_lines(text);
  return n <= lines.size() ? lines[n - 1] : "";
}

// A copy of the examples with the index built over their lists, and the drop file dated an hour
// back, so that a write-back shows.
struct ExamplesCopy {
  TempDir dir;
  const std::string drop_file = "bbs/node1/door.sys";
  const fs::file_time_type an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);

  ExamplesCopy() {
    fs::copy(examples_dir(), dir.path, fs::copy_options::recursive);
    dir.write("tentrix.idx", index_of_lists(dir.path / "lists"));
    fs::last_write_time(dir.path / drop_file, an_hour_ago);
  }
  bool drop_file_rewritten() const { return fs::last_write_time(dir.path / drop_file) > an_hour_ago; }
};

// Title screen, menu, list 1, the menu again and Q; the output from the Q on.
std::string visit(DoorOnPty& door) {
  if (!door.drew("continue", 0)) return "no title screen: " + door.drawn;  // "Press any key to continue"
  size_t from = door.type(" ");
  if (!door.drew("MODEM", from)) return "no menu: " + door.drawn.substr(from);  // entry 1's title
  from = door.type("1\r");
  if (!door.drew("snoring", from)) return "no list: " + door.drawn.substr(from);  // an item of list 1
  from = door.type("\r");
  if (!door.drew("MODEM", from)) return "no menu again: " + door.drawn.substr(from);
  from = door.type("Q\r");
  door.exit_code();
  return door.drawn.substr(from);
}

TEST(DoorEndToEnd, ALocalCallerReadsAListAndLeaves) {
  ExamplesCopy examples;
  TempDir& dir = examples.dir;
  const std::string& drop_file = examples.drop_file;
  ASSERT_EQ(door_sys_line(dir.read(drop_file), 19), "60");

  DoorOnPty door(dir.path, {"velmor.cfg"});
  const std::string last = visit(door);

  EXPECT_EQ(door.exit_code(), 0) << last;
  EXPECT_NE(last.find("Dedicated"), std::string::npos) << last;  // the exit screen
  EXPECT_NE(last.find("using"), std::string::npos) << last;      // "Thank you for using ..."
  EXPECT_NE(last.find("reloads"), std::string::npos) << last;    // "... The Late Night Board reloads."

  // The drop file was written back with the minutes left; nothing went wrong on the way.
  const std::string after = dir.read(drop_file);
  EXPECT_TRUE(examples.drop_file_rewritten());
  const std::string minutes = door_sys_line(after, 19);
  EXPECT_TRUE(minutes == "60" || minutes == "59") << minutes;
  EXPECT_EQ(door_sys_line(after, 1), "COM0:");
  EXPECT_NE(after.find("\r\n"), std::string::npos);
  EXPECT_FALSE(dir.exists("TAMBLN.ERR")) << dir.read("TAMBLN.ERR");
}

// The sysop's own start: the door's lines still come from the configuration file, no drop file is
// read or written, and the door says only that it returns.
TEST(DoorEndToEnd, TheSysopsLocalStart) {
  ExamplesCopy examples;
  DoorOnPty door(examples.dir.path, {"velmor.cfg", "LOCAL"});
  const std::string last = visit(door);
  EXPECT_EQ(door.exit_code(), 0) << last;
  EXPECT_NE(last.find("Dedicated"), std::string::npos) << last;
  EXPECT_NE(last.find("Returning"), std::string::npos) << last;  // "Returning you to DOS"
  EXPECT_EQ(last.find("reloads"), std::string::npos) << last;
  EXPECT_FALSE(examples.drop_file_rewritten());
  EXPECT_FALSE(examples.dir.exists("TAMBLN.ERR"));
}

TEST(DoorEndToEnd, ALocalStartWithoutAConfigurationFileEndsThroughTheErrorRoutine) {
  ExamplesCopy examples;
  DoorOnPty door(examples.dir.path, {"LOCAL"});
  EXPECT_EQ(door.exit_code(), 0) << door.drawn;
  EXPECT_NE(examples.dir.read("TAMBLN.ERR").find("ERROR #  52  in Line 109"), std::string::npos);
  EXPECT_EQ(door.drawn.find("continue"), std::string::npos);  // no title screen
}

}  // namespace
}  // namespace velmor
