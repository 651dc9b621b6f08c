// The built door program with a caller on a line: the test is the caller's terminal at the master
// side of a pseudo-terminal, whose slave the door opens as COM1 (or takes as its standard handles
// with /FD). Whole visits with a DOOR.SYS and with PCBoard's files, and hang-ups at chosen moments
// of a visit, after which the door must end within a second with the drop file written back.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "list_index/record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"
#include "support/remote_door.h"
#include "support/tmux_session.h"

namespace velmor {
namespace {

using test::Clock;
using test::cursor_report_request;
using test::door_sys_lf;
using test::hang_up_grace_ms;
using test::last_long_line;
using test::lay_out_door;
using test::list_and_quit;
using test::patience;
using test::reach_menu;
using test::RemoteDoor;

std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
int le16_at(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes.at(at)) | static_cast<uint8_t>(bytes.at(at + 1)) << 8);
}

int minute_now() {
  const time_t t = ::time(nullptr);
  tm local{};
  ::localtime_r(&t, &local);
  return local.tm_hour * 60 + local.tm_min;
}

// PCBoard's files for JOHN SMITH on port 1: PCBOARD.SYS (minutes used marked 999, so that the
// rewrite shows), PCBOARD.DAT naming the USERS file, the USERS file with his record 1, and for
// kind 2 a USERS.SYS.
void lay_out_pcboard(const TempDir& dir) {
  std::string sys(128, ' ');
  const auto place = [&sys](size_t at, const std::string& bytes) { sys.replace(at, bytes.size(), bytes); };
  place(0, "-1");                                     // local display
  place(11, "Y");                                     // graphics
  place(18, "2400 ");                                 // connect speed
  place(23, le16(1));                                 // record number in USERS
  place(25, "JOHN           ");                       // first name
  place(52, le16((minute_now() + 1440 - 5) % 1440));  // logged on five minutes ago
  place(54, le16(999));                               // minutes used, written back
  place(56, "10:45");
  place(63, le16(100));  // download allowance in K
  place(80, ".ENG");
  place(84, "JOHN SMITH               ");
  place(109, le16(60));  // minutes left
  sys[111] = 1;          // node
  place(125, "1");       // port
  dir.write("PCB/PCBOARD.SYS", sys);

  std::string dat;
  for (int line = 1; line <= 119; ++line) dat += (line == 29 ? std::string("C:\\PCB\\USERS") : "0") + "\r\n";
  dir.write("PCB/PCBOARD.DAT", dat);

  std::string user(400, ' ');
  user.replace(0, 10, "JOHN SMITH");
  user.replace(25, 11, "SPRINGFIELD");
  user.replace(87, 6, "951220");
  user.replace(101, 6, "951219");
  user[107] = 30;  // security level
  user.replace(108, 2, le16(42));
  user[110] = 23;  // page length
  user.replace(111, 4, le16(5) + le16(12));
  user.replace(185, 6, "991231");
  dir.write("PCB/USERS", user);

  std::string users_sys(258, '\0');
  users_sys.replace(0, 2, le16(1400));
  users_sys.replace(40, 10, "JOHN SMITH");
  users_sys.replace(66, 11, "SPRINGFIELD");
  users_sys.replace(145, 2, le16(30));
  users_sys[149] = 23;
  dir.write("PCB/USERS.SYS", users_sys);
}

// The whole visit: the title, the menu, list 1, back, Q.
void whole_visit(RemoteDoor& door) {
  reach_menu(door);
  list_and_quit(door);
}

// The minutes left that a door started and ended in [start, end] (minutes of the day) may write.
void expect_minutes_left(int written, int start_minute, int end_minute) {
  const int passed = (end_minute - start_minute + 1440) % 1440;
  EXPECT_GE(written, 60 - passed);
  EXPECT_LE(written, 60);
}

TEST(DoorRemoteEndToEnd, DoorSysVisitWritesTheMinutesLeftBack) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  const int start_minute = minute_now();
  door.start({"velmor.cfg"});
  ASSERT_TRUE(door.read_until(cursor_report_request));  // terminal detection asks first
  whole_visit(door);
  const std::string after = door.dir.read("DOOR.SYS");
  EXPECT_NE(after.find("\r\n"), std::string::npos) << "not rewritten";
  expect_minutes_left(std::stoi(door.door_sys_line(19)), start_minute, minute_now());
  EXPECT_EQ(door.door_sys_line(10), "JOHN SMITH");
  door.expect_quiet_handles();
}

class PcboardVisit : public ::testing::TestWithParam<std::string> {};

TEST_P(PcboardVisit, WritesTheMinutesLeftBack) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\PCB\\" + GetParam());
  lay_out_pcboard(door.dir);
  const int start_minute = minute_now();
  door.start({"velmor.cfg"});
  whole_visit(door);
  const std::string sys = door.dir.read("PCB/PCBOARD.SYS");
  ASSERT_EQ(sys.size(), 128u);
  expect_minutes_left(le16_at(sys, 109), start_minute, minute_now());
  EXPECT_NE(le16_at(sys, 54), 999) << "minutes used not written back";
  EXPECT_EQ(door.dir.read("PCB/USERS").size(), 400u);
  if (GetParam() == "USERS.SYS") {
    EXPECT_EQ(door.dir.read("PCB/USERS.SYS").at(39), 1);
  }
  door.expect_quiet_handles();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PcboardVisit, ::testing::Values("PCBOARD.SYS", "USERS.SYS"),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           return i.param.substr(0, i.param.find('.'));
                         });

// Where in a visit the caller hangs up, and how.
enum class Moment { terminal_query, title_screen, menu_prompt, continue_prompt, long_output };

struct HangUpCase {
  const char* name;
  Moment moment;
  enum class How { close_line, sighup, sigterm } how;
};

// Takes the visit of a started door to the moment (the terminal query: one the caller never answers).
void reach(RemoteDoor& door, Moment moment) {
  switch (moment) {
    case Moment::terminal_query:
      door.answers = false;
      ASSERT_TRUE(door.read_until(cursor_report_request));
      break;
    case Moment::title_screen: ASSERT_TRUE(door.read_until("Press any key to continue")); break;
    case Moment::menu_prompt: reach_menu(door); break;
    case Moment::continue_prompt:
      reach_menu(door);
      door.type("1\r");
      ASSERT_TRUE(door.read_until("to Continue"));
      break;
    case Moment::long_output:
      reach_menu(door);
      door.type("2\r");
      ASSERT_TRUE(door.read_until("Line 10 of a list"));
      ::poll(nullptr, 0, 300);  // the caller reads no more: the door waits for room on the line
      break;
  }
  ASSERT_FALSE(door.status) << "the door ended before the hang-up";
}

class DoorRemoteHangUp : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(DoorRemoteHangUp, EndsTheDoorWithinASecondWithTheDropFileWrittenBack) {
  const HangUpCase& c = GetParam();
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  door.start({"velmor.cfg"});
  reach(door, c.moment);
  if (HasFatalFailure()) return;
  door.ends_after([&] {
    switch (c.how) {
      case HangUpCase::How::close_line: door.pty.hang_up(); break;
      case HangUpCase::How::sighup: ::kill(door.pid, SIGHUP); break;
      case HangUpCase::How::sigterm: ::kill(door.pid, SIGTERM); break;
    }
  });
  if (c.moment == Moment::long_output) {
    EXPECT_EQ(door.received.find(last_long_line), std::string::npos);  // it stopped in the middle
  }
  EXPECT_NE(door.dir.read("DOOR.SYS").find("\r\n"), std::string::npos) << "not rewritten";
  EXPECT_FALSE(door.door_sys_line(19).empty());
  EXPECT_EQ(door.received.find("Thank you for using"), std::string::npos);  // no farewell after a hang-up
  door.expect_quiet_handles();
}

using How = HangUpCase::How;
INSTANTIATE_TEST_SUITE_P(
    Moments, DoorRemoteHangUp,
    ::testing::Values(HangUpCase{"terminal_query_line_closed", Moment::terminal_query, How::close_line},
                      HangUpCase{"terminal_query_sigterm", Moment::terminal_query, How::sigterm},
                      HangUpCase{"title_screen_line_closed", Moment::title_screen, How::close_line},
                      HangUpCase{"menu_line_closed", Moment::menu_prompt, How::close_line},
                      HangUpCase{"continue_prompt_line_closed", Moment::continue_prompt, How::close_line},
                      HangUpCase{"long_output_line_closed", Moment::long_output, How::close_line},
                      HangUpCase{"title_screen_sigterm", Moment::title_screen, How::sigterm},
                      HangUpCase{"menu_sighup", Moment::menu_prompt, How::sighup},
                      HangUpCase{"long_output_sighup", Moment::long_output, How::sighup},
                      HangUpCase{"long_output_sigterm", Moment::long_output, How::sigterm}),
    [](const ::testing::TestParamInfo<HangUpCase>& i) { return std::string(i.param.name); });

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// How a BBS hands the caller to a door started with /FD.
enum class Handover { raw_pty, default_pty, socket_pair, pipes };

class StandardHandlesVisit : public ::testing::TestWithParam<Handover> {
 protected:
  void start(RemoteDoor& door, const std::vector<std::string>& args) {
    switch (GetParam()) {
      case Handover::raw_pty: door.start_on_pty(args, true); break;
      case Handover::default_pty: door.start_on_pty(args, false); break;
      case Handover::socket_pair: door.start_on_socket(args); break;
      case Handover::pipes: door.start_on_pipes(args); break;
    }
  }
};

// With /FD the caller is on the door's standard handles, however the BBS hands them over: they
// carry the caller's bytes alone, from the first clear screen and terminal query (answered at the
// first try, so the ANSI title follows) to the farewell. A pty is given back as it was.
TEST_P(StandardHandlesVisit, WholeVisitCarriesOnlyTheCallersBytes) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  start(door, {"velmor.cfg", "/FD"});
  reach_menu(door, "\x03 ");  // Ctrl-C is a byte (passed over there), never a signal that ends the door
  EXPECT_EQ(door.received.substr(0, 5), "\f" + cursor_report_request);
  // Answered at the first try: the one request after it is the character-set probe's.
  EXPECT_EQ(door.received.substr(5, test::charset_probe.size()), test::charset_probe) << "the first answer was missed";
  EXPECT_EQ(door.received.find(cursor_report_request, 5 + test::charset_probe.size()), std::string::npos);
  EXPECT_NE(door.received.find("(colour)"), std::string::npos);
  list_and_quit(door);
  EXPECT_EQ(door.received.find("Fossil driver not initialized!"), std::string::npos);
  EXPECT_EQ(door.received.find("1;1R"), std::string::npos) << "the answer was echoed";
  EXPECT_NE(door.dir.read("DOOR.SYS").find("\r\n"), std::string::npos);
  if (door.slave >= 0) {
    termios after{};
    ASSERT_EQ(::tcgetattr(door.slave, &after), 0);
    EXPECT_TRUE(same_settings(after, door.slave_before));
  }
  door.expect_quiet_handles(true);
}

// A caller on a pty the BBS made the door's controlling terminal hangs up: SIGHUP and EIO, and the
// door ends at once with the drop file written back.
TEST(DoorRemoteEndToEnd, DefaultModePtyHangUpEndsTheDoor) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  door.start_on_pty({"velmor.cfg", "/FD"}, false);
  reach_menu(door);
  ::close(door.slave);
  door.slave = -1;
  door.ends_after([&] { door.pty.hang_up(); });
  EXPECT_FALSE(door.door_sys_line(19).empty());
  door.expect_quiet_handles(true);
}

// Under /FD a drop file that names no port or a local one (as Linux BBS packages write it) still
// serves the caller on the standard handles; its port line is written back as it was read.
TEST(DoorRemoteEndToEnd, LocalPortInTheDropFileStillServesTheStandardHandles) {
  for (const std::string port : {"COM0:", "COM0:STDIO"}) {
    RemoteDoor door;
    lay_out_door(door.dir, "C:\\DOOR.SYS");
    std::string drop = door_sys_lf();
    drop.replace(0, drop.find('\n'), port);
    door.dir.write("DOOR.SYS", drop);
    door.start_on_pipes({"velmor.cfg", "/FD"});
    whole_visit(door);
    EXPECT_EQ(door.door_sys_line(1), port);
    door.expect_quiet_handles(true);
  }
}

// A BBS that starts the door with its standard input or output closed: under /FD that is a caller
// who has gone, and the door must end at once instead of serving a descriptor it opened itself.
TEST(DoorRemoteEndToEnd, ClosedStandardHandleIsAHangUpAtOnce) {
  for (const int closed : {0, 1}) {
    RemoteDoor door;
    lay_out_door(door.dir, "C:\\DOOR.SYS");
    door.dir.write("DOOR.SYS", door_sys_lf());
    door.start_on_pipes({"velmor.cfg", "/FD"}, closed);
    EXPECT_EQ(door.exit_code_within(std::chrono::milliseconds(hang_up_grace_ms)), 0) << "handle " << closed;
    EXPECT_NE(door.dir.read("DOOR.SYS").find("\r\n"), std::string::npos) << "handle " << closed;
    EXPECT_EQ(door.dir.read("stderr.txt"), "");
  }
}

// A BBS that gives the door a pty and has it open "its" serial port as /dev/tty: the line is then
// the door's own terminal, and the sysop's screen must never be drawn onto the caller's.
TEST(DoorRemoteEndToEnd, SerialLineThatIsTheDoorsTerminalGetsNoLocalScreen) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  door.com1 = "/dev/tty";
  door.extra_env = {"TERM=xterm"};
  door.start_on_pty({"velmor.cfg"}, false);
  whole_visit(door);
  EXPECT_EQ(door.received.find("\x1b[?1049h"), std::string::npos) << "the local screen was set up on the line";
  EXPECT_EQ(door.received.find("Times On="), std::string::npos) << "the status lines reached the caller";
  EXPECT_EQ(door.dir.read("stderr.txt"), "");
}

// A door serving a caller from a sysop's terminal too small for the local screen (in tmux, a real
// terminal emulator) says, in lines that fit, that the caller is being served, that F8 ends the
// visit and how to see the screen; and F8 pressed there does end it, with the drop file written back.
TEST(DoorRemoteEndToEnd, SmallSysopsTerminalSaysTheCallerIsServedAndF8EndsTheVisit) {
  if (!test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  for (const test::PaneSize size : {test::PaneSize{.cols = 80, .rows = 24}, test::PaneSize{.cols = 40, .rows = 25}}) {
    const std::string what = std::to_string(size.cols) + " x " + std::to_string(size.rows);
    RemoteDoor door;
    lay_out_door(door.dir, "C:\\DOOR.SYS");
    door.dir.write("DOOR.SYS", door_sys_lf());
    const std::string dir = door.dir.path.string();
    const std::string env = "env VELMOR_COM1='" + door.com1 + "' VELMOR_DRIVE_C='" + dir + "' TERM=tmux-256color ";
    const std::string door_command = env + "'" VELMOR_BIN_DIR "/door/velmor' velmor.cfg; echo exit=\\$?; sleep 60";
    test::TmuxSession sysop("cd '" + dir + "' && " + door_command, "sysop", size);
    // The door runs under the pane's shell, not as the test's child; waiting for that shell finds no child.
    door.pid = std::stoi("0" + sysop.tmux("display-message -p -t sysop '#{pane_pid}'"));
    reach_menu(door);
    if (HasFatalFailure()) return;
    const std::string notice =
        "Node 1's caller is being served; F8 ends the visit. The local screen needs a "
        "terminal of 80 x 25; this one is " +
        what + ": enlarge it to see the screen.";
    std::string shown;  // the notice's lines joined again
    const bool says = test::eventually([&] {
      shown.clear();
      for (const std::string& row : sysop.rows()) {
        if (row.size() > static_cast<size_t>(size.cols)) return false;
        if (!row.empty()) shown += (shown.empty() ? "" : " ") + row;
      }
      return shown == notice;
    });
    EXPECT_TRUE(says) << what << ": " << shown;
    sysop.keys("F8");
    EXPECT_TRUE(test::eventually([&] {
      const auto rows = sysop.rows();
      return std::find(rows.begin(), rows.end(), "exit=0") != rows.end();
    })) << what;
    EXPECT_NE(door.dir.read("DOOR.SYS").find("\r\n"), std::string::npos) << what << ": not written back";
  }
}

// The caller's last screen reaches a slow caller whole before the door's process ends, when the
// caller leaves and when the time runs out, on standard handles and on a serial line.
TEST(DoorRemoteEndToEnd, LastScreenHasLeftBeforeTheDoorEnds) {
  for (const bool standard_handles : {true, false}) {
    for (const bool time_runs_out : {false, true}) {
      RemoteDoor door;
      lay_out_door(door.dir, "C:\\DOOR.SYS");
      std::string drop = door_sys_lf();
      if (time_runs_out) drop.replace(drop.find("\n60\n") + 1, 2, "1");  // line 19: one minute left
      door.dir.write("DOOR.SYS", drop);
      if (standard_handles)
        door.start_on_pty({"velmor.cfg", "/FD"}, true);
      else
        door.start({"velmor.cfg"});
      if (!time_runs_out) {
        reach_menu(door);
        door.type("Q\r");
      }
      door.read_slowly_until_the_end();
      const std::string where = std::string(standard_handles ? "/FD" : "COM1") + (time_runs_out ? " time" : " Q");
      ASSERT_TRUE(door.status) << where;
      EXPECT_NE(door.received.find(time_runs_out ? "Sorry, but your time has expired!" : "Dedicated to the BBS Public"),
                std::string::npos)
          << where;
      EXPECT_NE(door.received.find("reloads."), std::string::npos) << where << ": the farewell was cut off";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Handovers, StandardHandlesVisit,
                         ::testing::Values(Handover::raw_pty, Handover::default_pty, Handover::socket_pair,
                                           Handover::pipes),
                         [](const ::testing::TestParamInfo<Handover>& i) {
                           switch (i.param) {
                             case Handover::raw_pty: return std::string("raw_pty");
                             case Handover::default_pty: return std::string("default_mode_pty");
                             case Handover::socket_pair: return std::string("socket_pair");
                             case Handover::pipes: return std::string("pipes");
                           }
                           return std::string();
                         });

// The two hang-ups that only standard handles have: the end of the input (a zero-byte read) and a
// closed output (EPIPE, with SIGPIPE ignored).
enum class ClosedEnd { input, output };

class StandardHandleHangUp : public ::testing::TestWithParam<ClosedEnd> {};

TEST_P(StandardHandleHangUp, EndsTheDoor) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  door.start_on_pipes({"velmor.cfg", "/FD"});
  ASSERT_TRUE(door.read_until("Press any key to continue"));
  door.ends_after([&] {
    if (GetParam() == ClosedEnd::input) {
      ::close(door.write_end);
      door.write_end = -1;
    } else {
      ::close(door.read_end);
      door.read_end = -1;
      door.type(" ");  // the door's next words find no reader
    }
  });
  EXPECT_NE(door.dir.read("DOOR.SYS").find("\r\n"), std::string::npos);
  door.expect_quiet_handles(true);
}

INSTANTIATE_TEST_SUITE_P(Ends, StandardHandleHangUp, ::testing::Values(ClosedEnd::input, ClosedEnd::output),
                         [](const ::testing::TestParamInfo<ClosedEnd>& i) {
                           return i.param == ClosedEnd::input ? std::string("end_of_input")
                                                              : std::string("closed_output");
                         });

TEST(DoorRemoteEndToEnd, StandardInputAtItsEndFromTheStartEndsAtOnce) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  door.start({"velmor.cfg", "/FD"});  // standard input is /dev/null: its first read gives no byte
  EXPECT_EQ(door.exit_code_within(std::chrono::milliseconds(hang_up_grace_ms)), 0);
  EXPECT_NE(door.dir.read("DOOR.SYS").find("\r\n"), std::string::npos);
  EXPECT_EQ(door.dir.read("stderr.txt"), "");
}

// A BBS that runs its doors under a file-size limit (ulimit -f) smaller than the drop file: the
// write-back fails as on a full disk, and the door ends with its error line, the drop file as it was
// and no temporary file left beside it.
TEST(DoorRemoteEndToEnd, FileSizeLimitAtTheWriteBackIsAFullDisk) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  door.max_file_bytes = 128;
  door.start_on_pipes({"velmor.cfg", "/FD"});
  ::close(door.write_end);  // the caller is gone at once: the door goes straight to the write-back
  door.write_end = -1;
  EXPECT_EQ(door.exit_code_within(patience), 0);
  EXPECT_EQ(door.dir.read("DOOR.SYS"), door_sys_lf());
  for (const auto& entry : std::filesystem::directory_iterator(door.dir.path))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  const std::vector<std::string> lines = split_lines(door.dir.read("TAMBLN.ERR"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 37), "Tamblin: ERROR #  61  in Line 31  ON ");
}

// A door that cannot begin the visit says so where the BBS and the sysop look: the error file, the
// system log, standard error (which is no caller's here) and a non-zero exit status.
TEST(DoorRemoteEndToEnd, MissingDropFileIsARefusalToServe) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.start({"velmor.cfg"});
  EXPECT_EQ(door.exit_code_within(patience), exit_failed);
  const std::vector<std::string> lines = split_lines(door.dir.read("TAMBLN.ERR"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 37), "Tamblin: ERROR #  53  in Line 30  ON ");
  EXPECT_EQ(lines[0].size(), 37u + 10 + 4 + 8);
  EXPECT_FALSE(door.dir.exists("DOOR.SYS"));
  const std::string said = door.dir.read("stderr.txt");
  EXPECT_EQ(said.rfind("velmor: Tamblin: ERROR #  53  in Line 30  ON ", 0), 0u) << said;
  EXPECT_NE(said.find(" (File not found): not serving\n"), std::string::npos) << said;
}

// ---------------------------------------------------------------- DOOR32.SYS

// A door32.sys for JOHN SMITH with 60 minutes left on an ANSI terminal at node 1, LF ended.
std::string door32_sys(const std::string& comm_type, const std::string& handle) {
  return comm_type + "\n" + handle + "\n115200\nSynchronet 3.19c\n12\nJOHN SMITH\nJOHNNY\n50\n60\n1\n1\n";
}

// List 1 with a CP437 255 (a blank) inside a line, as list files from DOS often have.
const std::string list_line_with_255 = " 9. Night\xFFowls";

void lay_out_door32(const TempDir& dir) {
  lay_out_door(dir, "C:\\door32.sys");
  dir.write("LISTS/TT0101.95",
            "Top ten reasons to stay up late\r\n" + list_line_with_255 + "\r\n 1. Snoring modems\r\n");
}

// How a telnet client sends what is typed: a negotiation, a window-size report or a no-op before
// it, in turn, and each CR as CR NUL or CR LF.
std::function<std::string(const std::string&)> telnet_client() {
  const std::string iac = "\xFF";
  const std::vector<std::string> extras{iac + "\xFD\x01",
                                        iac + "\xFA\x1F" + std::string("\0\x50\0\x19", 4) + iac + "\xF0", iac + "\xF1",
                                        iac + "\xFB\x18"};
  return [extras, turn = size_t{0}](const std::string& keys) mutable {
    std::string bytes = extras[turn++ % extras.size()];
    for (const char c : keys)
      bytes += c == '\r' ? (turn % 2 ? std::string("\r\0", 2) : std::string("\r\n")) : std::string(1, c);
    return bytes;
  };
}

// The door's end of a socket pair as the BBS hands a caller's telnet socket over: inherited under
// its own number, which line 2 of door32.sys names; the door starts without /FD, its standard
// handles /dev/null and a file. The test holds the other end.
void start_on_handed_over_socket(RemoteDoor& door) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  door.dir.write("door32.sys", door32_sys("2", std::to_string(ends[0])));
  door.start({"velmor.cfg"});
  ::close(ends[0]);
  door.write_end = ends[1];
  door.read_end = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 0);
}

// A whole visit over the handed-over socket with a telnet client on it: its protocol never reaches
// the door as keys, and the list's 255 reaches the client as IAC IAC. The drop file stays the BBS's.
TEST(DoorRemoteEndToEnd, Door32VisitOnAHandedOverTelnetSocket) {
  RemoteDoor door;
  lay_out_door32(door.dir);
  door.as_sent = telnet_client();
  start_on_handed_over_socket(door);
  const std::string drop = door.dir.read("door32.sys");
  whole_visit(door);
  EXPECT_NE(door.received.find(" 9. Night\xFF\xFFowls"), std::string::npos);
  EXPECT_EQ(door.received.find(list_line_with_255), std::string::npos) << "a bare IAC reached the client";
  EXPECT_NE(door.received.find("(colour)"), std::string::npos);  // ANSI from the emulation line
  EXPECT_EQ(door.dir.read("door32.sys"), drop);
  door.expect_quiet_handles();
}

class Door32HangUp : public ::testing::TestWithParam<Moment> {};

// The caller's client closes the socket: the door reads its end and leaves at once.
TEST_P(Door32HangUp, EndOfTheSocketEndsTheDoorWithinASecond) {
  RemoteDoor door;
  lay_out_door32(door.dir);
  door.as_sent = telnet_client();
  start_on_handed_over_socket(door);
  reach(door, GetParam());
  if (HasFatalFailure()) return;
  door.ends_after([&] {
    ::shutdown(door.write_end, SHUT_RDWR);
    ::close(door.write_end);
    ::close(door.read_end);
    door.write_end = door.read_end = -1;
  });
  EXPECT_EQ(door.received.find("Thank you for using"), std::string::npos);
  door.expect_quiet_handles();
}

INSTANTIATE_TEST_SUITE_P(Moments, Door32HangUp,
                         ::testing::Values(Moment::terminal_query, Moment::title_screen, Moment::menu_prompt,
                                           Moment::continue_prompt, Moment::long_output),
                         [](const ::testing::TestParamInfo<Moment>& i) {
                           switch (i.param) {
                             case Moment::terminal_query: return std::string("terminal_query");
                             case Moment::title_screen: return std::string("title_screen");
                             case Moment::menu_prompt: return std::string("menu_prompt");
                             case Moment::continue_prompt: return std::string("continue_prompt");
                             case Moment::long_output: return std::string("long_output");
                           }
                           return std::string();
                         });

// Without /FD a number in line 2 that names no socket the door holds is a refusal to serve, logged
// at once: the door does not wait on a line that is not there.
TEST(DoorRemoteEndToEnd, Door32HandleThatIsNoOpenSocketIsLogged) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);  // inherited by the door: open, but no socket
  for (const std::string& handle : {std::string("250"), std::to_string(p[0])}) {
    RemoteDoor door;
    lay_out_door32(door.dir);
    door.dir.write("door32.sys", door32_sys("2", handle));
    door.start({"velmor.cfg"});
    EXPECT_EQ(door.exit_code_within(patience), exit_failed) << handle;
    const std::vector<std::string> lines = split_lines(door.dir.read("TAMBLN.ERR"));
    ASSERT_EQ(lines.size(), 1u) << handle;
    EXPECT_EQ(lines[0].substr(0, 37), "Tamblin: ERROR #  52  in Line 33  ON ") << handle;
    const std::string said = door.dir.read("stderr.txt");
    EXPECT_NE(said.find(" (Bad File Number): DOOR32.SYS line 2 names descriptor " + handle +
                        ", which the door does not hold: start it with /FD: not serving\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(door.dir.read("stdout.txt"), "");
  }
  ::close(p[0]);
  ::close(p[1]);
}

// With /FD the standard handles are the caller whatever lines 1 and 2 say, as each package writes
// them: comm type 2 with handle -1 (ENiGMA), a socket number for a door given a pty (Mystic,
// Magicka), comm type 0 with a descriptor (WWIV, Envy).
class Door32OnStandardHandles : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Door32OnStandardHandles, WholeVisitOnADefaultModePty) {
  RemoteDoor door;
  lay_out_door32(door.dir);
  door.dir.write("door32.sys", door32_sys(GetParam().first, GetParam().second));
  door.start_on_pty({"velmor.cfg", "/FD"}, false);
  whole_visit(door);
  EXPECT_NE(door.received.find(" 9. Night owls"), std::string::npos);  // the 255 goes as the blank it is
  door.expect_quiet_handles(true);
}

INSTANTIATE_TEST_SUITE_P(Packages, Door32OnStandardHandles,
                         ::testing::Values(std::pair{"2", "-1"}, std::pair{"2", "8"}, std::pair{"0", "9"}),
                         [](const auto& i) {
                           return std::string("comm_type_") + i.param.first + "_handle_" +
                                  (i.param.second[0] == '-' ? "none" : i.param.second);
                         });

}  // namespace
}  // namespace velmor
