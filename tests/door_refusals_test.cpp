// Set-up mistakes on the built door: each is refused by name (exit status 1, the error line in
// TAMBLN.ERR and the sysop's log, which is standard error here), leaves the drop file byte for
// byte, and opens no line it should not; and the command line's words are whole arguments.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/drop_file_fixtures.h"
#include "support/remote_door.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

std::string with_line_1(const std::string& first) {
  const std::string text = door_sys_lf();
  return first + text.substr(text.find('\n'));
}

// Synchronet's SFDOORS.DAT, which gives the port as a number of its own, at 115200.
std::function<void(RemoteDoor&)> sfdoors_on_port(const std::string& port) {
  return [port](RemoteDoor& d) {
    DropFixture f = synchronet_sfdoors_dat;
    f.lines[5] = port;
    lay_out_door(d.dir, "C:\\SFDOORS.DAT");
    d.dir.write("SFDOORS.DAT", fixture_text(f));
  };
}

struct Refusal {
  const char* name;
  std::function<void(RemoteDoor&)> set_up;
  std::vector<std::string> args;
  bool on_socket;          // the caller on the door's standard handles (with /FD)
  const char* error_line;  // the start of TAMBLN.ERR's line
  const char* logged;      // in the sysop's log, after the error line's text
};

class DoorRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DoorRefusal, ExitsOneLogsAndLeavesTheDropFile) {
  const Refusal& c = GetParam();
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  c.set_up(door);
  std::map<std::string, std::string> drop_files;  // every regular file of the door directory but the logs
  for (const auto& e : fs::directory_iterator(door.dir.path))
    if (e.is_regular_file()) drop_files[e.path().filename().string()] = door.dir.read(e.path().filename().string());
  if (c.on_socket)
    door.start_on_socket(c.args);
  else
    door.start(c.args);
  EXPECT_EQ(door.exit_code_within(patience), 1);
  const std::vector<std::string> lines = split_lines(door.dir.read("TAMBLN.ERR"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(c.error_line, 0), 0u) << lines[0];
  const std::string said = door.dir.read("stderr.txt");
  EXPECT_NE(said.find(c.logged), std::string::npos) << said;
  EXPECT_NE(said.find(": not serving\n"), std::string::npos) << said;
  for (const auto& [name, bytes] : drop_files) EXPECT_EQ(door.dir.read(name), bytes) << name;  // no write-back
  // The test's pty is COM1 unless a case names another device: nothing reached it.
  if (!c.on_socket) {
    EXPECT_EQ(door.received, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoorRefusal,
    ::testing::Values(
        Refusal{"serial_device_not_there",
                [](RemoteDoor& d) { d.com1 = "/nonexistent"; },
                {"velmor.cfg"},
                false,
                "Tamblin: ERROR #  53  in Line 34  ON ",
                "(File not found): serial port 1 is /nonexistent, which cannot be opened: start the door with /FD "
                "where the BBS hands it the caller, or name the caller's device in VELMOR_COM1"},
        Refusal{"sfdoors_port_0_at_a_real_speed",
                sfdoors_on_port("0"),
                {"velmor.cfg"},
                false,
                "Tamblin: ERROR #  68  in Line 34  ON ",
                "(Device unavailable): serial port 0 names no device: start"},
        Refusal{"sfdoors_port_held_at_32767",
                sfdoors_on_port("99999"),
                {"velmor.cfg"},
                false,
                "Tamblin: ERROR #  53  in Line 34  ON ",
                "serial port 32767 is /dev/ttyS32766, which cannot be opened"},
        Refusal{"door32_handle_minus_one_without_fd",
                [](RemoteDoor& d) {
                  lay_out_door(d.dir, "C:\\door32.sys");
                  d.dir.write("door32.sys",
                              "2\r\n-1\r\n57600\r\nENiGMA-BBS\r\n1\r\nJohn Smith\r\njohnny\r\n50\r\n60\r\n1\r\n1\r\n");
                },
                {"velmor.cfg"},
                false,
                "Tamblin: ERROR #  52  in Line 33  ON ",
                "(Bad File Number): DOOR32.SYS line 2 names descriptor -1, which the door does not hold: start it with "
                "/FD"},
        Refusal{"fifo_for_the_drop_file",
                [](RemoteDoor& d) {
                  fs::remove(d.dir.path / "DOOR.SYS");
                  ASSERT_EQ(::mkfifo((d.dir.path / "DOOR.SYS").c_str(), 0666), 0);
                },
                {"velmor.cfg", "/FD"},
                true,
                "Tamblin: ERROR #  75  in Line 30  ON ",
                "(Path/File access error)"},
        Refusal{"missing_configuration_under_fd",
                [](RemoteDoor&) {},
                {"node3.cfg", "/FD"},
                true,
                "Tamblin: ERROR #  53  in Line 10  ON ",
                "(File not found)"}),
    [](const auto& i) { return std::string(i.param.name); });

// A drop file that puts the caller at the board (COM0) needs the sysop's screen, as LOCAL does:
// without a terminal the door refuses at once instead of waiting behind a notice nobody can answer.
TEST(DoorRefusals, ADropFileForACallerAtTheBoardWithoutATerminalIsRefused) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", with_line_1("COM0:"));
  const std::string before = door.dir.read("DOOR.SYS");
  door.start({"velmor.cfg"});
  EXPECT_EQ(door.exit_code_within(patience), 1);
  EXPECT_NE(door.dir.read("stderr.txt")
                .find("velmor: a drop file that puts the caller at the board (COM0, Local) needs the local screen, "
                      "which is off (standard input and output are no terminal)"),
            std::string::npos)
      << door.dir.read("stderr.txt");
  EXPECT_EQ(door.dir.read("DOOR.SYS"), before);
  EXPECT_EQ(door.received, "");
}

// Under /FD a refusal tells the caller one line, at once: no pause for a local screen nobody sees.
TEST(DoorRefusals, AHeadlessRefusalTellsTheCallerOneLineAndDoesNotWait) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.start_on_socket({"node3.cfg", "/FD"});
  EXPECT_EQ(door.exit_code_within(std::chrono::milliseconds(hang_up_grace_ms)), 1);
  EXPECT_TRUE(door.read_until("This door is not set up yet; the sysop has been told.\r\n")) << door.received;
}

// LOCAL and /FD are whole arguments: a configuration file under a folder whose path holds both
// words (as cmake --install's /usr/local does) serves the caller on the standard handles.
TEST(DoorRefusals, SwitchesInsideAPathAreNoSwitches) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", door_sys_lf());
  fs::create_directories(door.dir.path / "usr/local/fd");
  fs::copy_file(door.dir.path / "velmor.cfg", door.dir.path / "usr/local/fd/node1.cfg");
  door.start_on_socket({door.dir.path.string() + "/usr/local/fd/node1.cfg", "/fd"});
  reach_menu(door);
  list_and_quit(door);
  EXPECT_EQ(door.door_sys_line(1), "COM1:");  // written back: a caller's visit, not a sysop's session
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR")) << door.dir.read("TAMBLN.ERR");
}

// The drop file's path after the configuration file stands for line 1: one configuration file
// serves every node, whatever number the BBS gives the connection.
TEST(DoorRefusals, TheDropFileOnTheCommandLineServesTheCaller) {
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\NODE1\\DOOR.SYS");  // a node that does not exist: line 1 is not read
  door.dir.write("node3/DOOR.SYS", door_sys_lf());
  door.start_on_socket({"velmor.cfg", (door.dir.path / "node3/DOOR.SYS").string(), "/FD"});
  reach_menu(door);
  list_and_quit(door);
  EXPECT_NE(door.dir.read("node3/DOOR.SYS"), door_sys_lf());  // that file was written back (CR LF)
  EXPECT_EQ(split_lines(door.dir.read("node3/DOOR.SYS"))[9], "JOHN SMITH");
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR")) << door.dir.read("TAMBLN.ERR");
}

// With TAMBLN.ERR unwritable (a folder in its place), no system log and standard error the
// caller's line, the error line goes to the documented file in $TMPDIR.
TEST(DoorRefusals, AnErrorLineNothingElseTakesGoesToTheFallbackFile) {
  struct stat log {};
  if (::stat("/dev/log", &log) == 0 && S_ISSOCK(log.st_mode)) GTEST_SKIP() << "this machine has a system log";
  RemoteDoor door;
  lay_out_door(door.dir, "C:\\DOOR.SYS");
  fs::create_directory(door.dir.path / "TAMBLN.ERR");
  door.extra_env = {"TMPDIR=" + door.dir.path.string(), "TERM=dumb"};
  door.error_on_the_line = true;
  door.start_on_socket({"velmor.cfg", "/FD"});  // no DOOR.SYS
  EXPECT_EQ(door.exit_code_within(patience), 1);
  const std::string fallback = "velmor-errors-" + std::to_string(::geteuid()) + ".log";
  const std::string kept = door.dir.read(fallback);
  EXPECT_NE(kept.find("Tamblin: ERROR #  53  in Line 30  ON "), std::string::npos) << kept;
  EXPECT_NE(kept.find(": not serving; TAMBLN.ERR could not be written (Path/File access error)\n"), std::string::npos)
      << kept;
  EXPECT_EQ(door.received.find("Tamblin"), std::string::npos);  // nothing of it on the caller's line
}

}  // namespace
}  // namespace velmor::test
