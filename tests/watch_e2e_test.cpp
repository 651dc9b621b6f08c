// Watching a headless door: the built door serves a caller on a socket pair (/FD, so it has no
// terminal of its own), and the sysop's watcher, `velmor --watch 1`, runs in tmux in the door's
// directory. The watcher must show the caller's screen with the status lines under it, its keys
// must act at the door as the local keyboard's do, and the door must not depend on it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/watch_socket.h"
#include "pure/cp437.h"
#include "pure/screen_model.h"
#include "pure/watch_messages.h"
#include "support/busy_watch_socket.h"
#include "support/child_process.h"
#include "support/remote_door.h"
#include "support/tmux_session.h"

namespace velmor {
namespace {

using test::eventually;
using test::patience;
using test::RemoteDoor;

const std::string socket_name = "velmor-node1.sock";

// The caller's screen after all it was sent, rows 1 to 23 as UTF-8 without trailing blanks.
std::vector<std::string> caller_rows(const std::string& sent) {
  ScreenModel s;
  screen_write(s, sent);
  std::vector<std::string> rows;
  for (int row = 1; row <= 23; ++row) {
    std::string text = screen_row_text(s, row);
    text.erase(text.find_last_not_of(' ') + 1);
    std::string glyphs;
    for (const char c : text) append_glyph_utf8(glyphs, static_cast<uint8_t>(c));
    rows.push_back(glyphs);
  }
  return rows;
}

int minute_now() {
  const time_t t = ::time(nullptr);
  tm local{};
  ::localtime_r(&t, &local);
  return local.tm_hour * 60 + local.tm_min;
}

// The door for JOHN SMITH on node 1 with the caller on a socket pair (so headless), at its menu.
void start_headless_at_menu(RemoteDoor& door) {
  test::lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", test::door_sys_lf());
  door.start_on_socket({"velmor.cfg", "/FD"});
  test::reach_menu(door);
}

class WatchedDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
    start_headless_at_menu(door);
  }

  void start_watcher() {
    watcher.emplace(
        "cd '" + door.dir.path.string() + "' && exec env TERM=tmux-256color '" VELMOR_BIN_DIR "/door/velmor' --watch 1",
        "watch");
    ASSERT_TRUE(eventually([&] { return shows("HOME=Help", 25); })) << pane();
  }

  // True when the watcher's row shows the text.
  bool shows(const std::string& text, size_t row) const {
    const auto rows = watcher->rows();
    return rows.size() >= row && rows[row - 1].find(text) != std::string::npos;
  }
  bool shows_anywhere(const std::string& text) const { return pane().find(text) != std::string::npos; }
  bool caller_shows(const std::string& text) {
    door.take_output();
    for (const std::string& row : caller_rows(door.received))
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  std::string pane() const { return watcher ? watcher->tmux("capture-pane -p -t watch") : ""; }

  RemoteDoor door;
  std::optional<test::TmuxSession> watcher;
};

TEST_F(WatchedDoor, WatcherShowsTheCallersScreenAndTheStatusLines) {
  start_watcher();
  std::vector<std::string> shown;
  const bool same = eventually([&] {
    door.take_output();
    const auto rows = watcher->rows();
    shown.assign(rows.begin(), rows.begin() + std::min<size_t>(rows.size(), 23));
    return shown == caller_rows(door.received);
  });
  EXPECT_TRUE(same) << pane();
  const auto rows = watcher->rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[23].find("JOHN SMITH"), std::string::npos) << rows[23];
  EXPECT_NE(rows[23].find("Vellimor's Top Ten"), std::string::npos) << rows[23];
  EXPECT_NE(rows[24].find("Times On=42"), std::string::npos) << rows[24];
}

TEST_F(WatchedDoor, ChatFromTheWatcherReachesTheCallerAndBack) {
  start_watcher();
  watcher->keys("F10");
  ASSERT_TRUE(door.read_until("Sysop CHAT active")) << door.received.substr(door.looked_at);
  watcher->keys("'hello caller'");
  // The sysop's echo reaches the caller a character at a time, each placed where it goes.
  ASSERT_TRUE(eventually([&] { return caller_shows("hello caller"); })) << door.received.substr(door.looked_at);
  door.type(" and sysop");
  EXPECT_TRUE(eventually([&] { return shows_anywhere("hello caller and sysop"); })) << pane();
  watcher->keys("Escape");
  ASSERT_TRUE(door.read_until("Sysop CHAT ended")) << door.received.substr(door.looked_at);
  ASSERT_TRUE(door.read_until("to Continue"));
  door.type("\r");
  ASSERT_TRUE(door.read_until("Your Choice is -> "));
  test::list_and_quit(door);
}

TEST_F(WatchedDoor, TimeGivenByTheWatcherIsWrittenBack) {
  const int start_minute = minute_now();
  start_watcher();
  watcher->keys("Up Up");
  // Ten minutes more than the 60 of the drop file, less what has passed; shown at columns 71-73.
  ASSERT_TRUE(eventually([&] { return shows(" 70 ", 25) || shows(" 69 ", 25); })) << pane();
  test::list_and_quit(door);
  const int written = std::stoi(door.door_sys_line(19));
  EXPECT_LE(written, 70);
  EXPECT_GE(written, 70 - (minute_now() - start_minute + 1440) % 1440 - 1);
}

TEST_F(WatchedDoor, KillingTheWatcherLeavesTheVisitGoing) {
  start_watcher();
  const std::string pid = watcher->tmux("display-message -p -t watch '#{pane_pid}'");
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(std::system(("kill -KILL " + pid).c_str()), 0);
  test::list_and_quit(door);
  EXPECT_FALSE(door.dir.exists(socket_name));
}

TEST_F(WatchedDoor, LeavingTheWatcherLeavesTheVisitGoing) {
  start_watcher();
  watcher->keys("C-]");
  EXPECT_TRUE(eventually([&] { return shows_anywhere("Left node 1; the visit goes on."); })) << pane();
  test::list_and_quit(door);
}

// However the watcher ends, the sysop's shell gets its terminal back as it was: the same tty
// modes, the cursor shown, the normal screen with the keypad off, and the node's last screen in
// view with the watcher's last words and the shell's next line below it, in the terminal's own
// colours.
struct WatcherEnd {
  const char* name;
  const char* keys_first;  // typed at the watcher before it ends ("" for none)
  bool by_the_door;        // the caller quits; else the sysop leaves with Ctrl-]
  const char* last_words;
};
void PrintTo(const WatcherEnd& c, std::ostream* os) { *os << c.name; }

class WatcherGivesTheTerminalBack : public WatchedDoor, public ::testing::WithParamInterface<WatcherEnd> {};

TEST_P(WatcherGivesTheTerminalBack, AsTheShellHadIt) {
  const WatcherEnd& c = GetParam();
  watcher.emplace("cd '" + door.dir.path.string() +
                      "' && stty -g >stty.before && env TERM=tmux-256color '" VELMOR_BIN_DIR
                      "/door/velmor' --watch 1; stty -g >stty.after; echo the shell goes on; sleep 60",
                  "watch");
  ASSERT_TRUE(eventually([&] { return shows("HOME=Help", 25); })) << pane();
  if (*c.keys_first != '\0') {
    watcher->keys(c.keys_first);
    ASSERT_TRUE(eventually([&] { return !shows("HOME=Help", 25); })) << pane();
  }
  if (c.by_the_door)
    test::list_and_quit(door);
  else
    watcher->keys("C-]");
  ASSERT_TRUE(eventually([&] { return shows_anywhere("the shell goes on"); })) << pane();

  const auto rows = watcher->rows();
  const auto row_of = [&rows](const std::string& text) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].starts_with(text)) return static_cast<int>(i);
    return -1;
  };
  const int words = row_of(c.last_words);
  ASSERT_GE(words, 1) << pane();
  EXPECT_EQ(row_of("the shell goes on"), words + 1) << pane();
  if (*c.keys_first == '\0') {
    EXPECT_NE(rows[static_cast<size_t>(words - 1)].find("HOME=Help"), std::string::npos) << pane();
  }
  for (size_t i = static_cast<size_t>(words); i < rows.size(); ++i) {
    const std::string row = std::to_string(i);
    const std::string shown = watcher->tmux("capture-pane -p -e -t watch -S " + row + " -E " + row);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << "row " << i + 1 << " is coloured: " << shown;
  }
  const std::string modes = "'#{cursor_flag} #{alternate_on} #{keypad_flag} #{keypad_cursor_flag}'";
  EXPECT_EQ(watcher->tmux("display-message -p -t watch " + modes), "1 0 0 0\n");
  EXPECT_EQ(door.dir.read("stty.after"), door.dir.read("stty.before"));
  if (!c.by_the_door) test::list_and_quit(door);
}

INSTANTIATE_TEST_SUITE_P(Ends, WatcherGivesTheTerminalBack,
                         ::testing::Values(WatcherEnd{"Left", "", false, "Left node 1; the visit goes on."},
                                           WatcherEnd{"LeftWithTheDisplayOff", "F9", false,
                                                      "Left node 1; the visit goes on."},
                                           WatcherEnd{"DoorEnded", "", true, "The visit on node 1 has ended."}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WatchedDoor, ShellRunsOnTheWatchersTerminalWhileTheCallerWaits) {
  start_watcher();
  watcher->keys("F5");
  ASSERT_TRUE(door.read_until("Sysop has exited to DOS")) << door.received.substr(door.looked_at);
  ASSERT_TRUE(eventually([&] { return shows_anywhere("waits while you are in the shell"); })) << pane();
  watcher->keys("'echo in the shell $((6*7))' Enter 'exit' Enter");
  ASSERT_TRUE(door.read_until("I'm back. Thanks for waiting!")) << door.received.substr(door.looked_at);
  EXPECT_TRUE(eventually([&] { return shows_anywhere("I'm back. Thanks for waiting!"); })) << pane();
  door.type("\r");
  ASSERT_TRUE(door.read_until("Your Choice is -> "));
  test::list_and_quit(door);
}

TEST_F(WatchedDoor, ListingNamesTheNodeAndItsCaller) {
  const std::string command = "cd '" + door.dir.path.string() + "' && '" VELMOR_BIN_DIR "/door/velmor' --watch";
  FILE* listing = ::popen(command.c_str(), "r");
  ASSERT_NE(listing, nullptr);
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, listing) != nullptr;
  ::pclose(listing);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(line).rfind("1  1 ", 0), 0u) << line;
  EXPECT_NE(std::string(line).find("JOHN SMITH"), std::string::npos) << line;
  test::list_and_quit(door);
}

// Another user never gets the screen: the socket is its owner's alone, and a watcher that reaches
// it all the same (a socket opened to everyone) is refused by its credentials.
TEST_F(WatchedDoor, AnotherUserIsRefused) {
  ::chmod(door.dir.path.c_str(), 0755);
  const std::string dir = door.dir.path.string();
  for (const bool opened_to_everyone : {false, true}) {
    if (opened_to_everyone) ::chmod((door.dir.path / socket_name).c_str(), 0777);
    const auto result = test::run_in_child(
        [&] {
          if (::chdir(dir.c_str()) != 0) return false;
          const int fd = connect_to_watch_socket(socket_name);
          if (!opened_to_everyone) return fd < 0 && errno == EACCES;
          if (fd < 0) return false;
          pollfd p{fd, POLLIN, 0};
          std::string message;
          const bool answered = ::poll(&p, 1, 10000) == 1 && receive_message(fd, message) == Receipt::message;
          return answered && !reason_of_message(message).empty();
        },
        {.as_nobody = true});
    if (result == test::ChildResult::not_set_up) GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(result, test::ChildResult::held) << (opened_to_everyone ? "opened to everyone" : "as made");
  }
  test::list_and_quit(door);
}

// A watcher that takes nothing and sends garbage all the while holds neither the caller's long
// list nor the rest of the visit up.
TEST(WatchSocket, WatcherThatNeverReadsAndSendsGarbageHoldsNothingUp) {
  RemoteDoor door;
  start_headless_at_menu(door);
  if (HasFatalFailure()) return;
  const int watcher = connect_to_watch_socket((door.dir.path / socket_name).string());
  ASSERT_GE(watcher, 0);
  for (int n = 0; n < 2000 && send_message(watcher, n % 2 ? "Kab" : std::string(300, 'F')); ++n) {
  }
  door.type("2\r");
  ASSERT_TRUE(door.read_until(test::last_long_line)) << door.received.substr(door.looked_at, 200);
  ASSERT_TRUE(door.read_until("to Continue"));
  door.type("\r");
  ASSERT_TRUE(door.read_until("Your Choice is -> "));
  test::list_and_quit(door);
  ::close(watcher);
}

// A node whose door is held up with a full backlog (a long send to a stalled caller, with listings
// queued): a second door of that node number neither waits for it nor takes its name, but offers
// its own screen under its process number and serves its caller; the watcher says the node is busy.
TEST(WatchSocket, DoorHeldUpWithAFullBacklogIsBusyAndHoldsUpNoOtherDoor) {
  if (!test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  RemoteDoor door;
  const test::BusyWatchSocket held_up = test::make_busy_watch_socket((door.dir.path / socket_name).string());
  start_headless_at_menu(door);
  if (HasFatalFailure()) return;
  const std::string own_name = "velmor-node1-" + std::to_string(door.pid) + ".sock";
  EXPECT_TRUE(door.dir.exists(own_name));

  const std::string in_dir = "cd '" + door.dir.path.string() + "' && ";
  const std::string watcher = "timeout --foreground 60 '" VELMOR_BIN_DIR "/door/velmor' --watch";
  FILE* listing = ::popen((in_dir + watcher + " 2>&1").c_str(), "r");
  ASSERT_NE(listing, nullptr);
  std::string lines;
  for (char line[256]; std::fgets(line, sizeof line, listing) != nullptr;) lines += line;
  ::pclose(listing);
  EXPECT_NE(lines.find("1  (busy: "), std::string::npos) << lines;
  EXPECT_NE(lines.find("1-" + std::to_string(door.pid) + "  1 "), std::string::npos) << lines;

  test::TmuxSession watch(in_dir + "env TERM=tmux-256color " + watcher + " 1; echo exit=\\$?; sleep 60", "watch");
  const auto pane = [&watch] { return watch.tmux("capture-pane -p -t watch"); };
  ASSERT_TRUE(eventually([&] { return pane().find("exit=") != std::string::npos; })) << pane();
  EXPECT_NE(pane().find("node 1: busy: "), std::string::npos) << pane();
  EXPECT_NE(pane().find("exit=1"), std::string::npos) << pane();
  test::list_and_quit(door);
}

// However the door ends, its socket goes with it.
enum class Ending { quit, hang_up, sigterm, error_routine };

class WatchSocketRemoval : public ::testing::TestWithParam<Ending> {};

TEST_P(WatchSocketRemoval, SocketGoesWithTheDoor) {
  RemoteDoor door;
  start_headless_at_menu(door);
  if (HasFatalFailure()) return;
  struct stat st {};
  ASSERT_EQ(::lstat((door.dir.path / socket_name).c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u) << "the socket is its owner's alone";
  switch (GetParam()) {
    case Ending::quit: door.type("Q\r"); break;
    case Ending::hang_up: ::shutdown(door.write_end, SHUT_RDWR); break;
    case Ending::sigterm: ::kill(door.pid, SIGTERM); break;
    case Ending::error_routine:
      std::filesystem::remove(door.dir.path / "LISTS/TT0101.95");
      door.type("1\r");
      break;
  }
  EXPECT_EQ(door.exit_code_within(patience), 0);
  EXPECT_FALSE(door.dir.exists(socket_name));
  EXPECT_EQ(door.dir.exists("TAMBLN.ERR"), GetParam() == Ending::error_routine);
}

std::string ending_name(const ::testing::TestParamInfo<Ending>& info) {
  constexpr const char* names[] = {"Quit", "HangUp", "Sigterm", "ErrorRoutine"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, WatchSocketRemoval,
                         ::testing::Values(Ending::quit, Ending::hang_up, Ending::sigterm, Ending::error_routine),
                         ending_name);

}  // namespace
}  // namespace velmor
