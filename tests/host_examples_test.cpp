// The files in examples/hosts are what a sysop pastes into each BBS package, so they are run here
// as the package would run them: the command is read from the folder's fragment, its placeholder
// replaced by the path of a drop file written as that package writes it, and run in a fresh tree
// that stands for the machine's root (the recipes' /srv/bbs below it, the built door in place of
// /usr/bin/velmor) with the folder's velmor.cfg in the door directory. `velmor --check` with
// exactly those arguments must find the node ready; for ENiGMA½ and WWIV a whole visit runs too.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/drop_file_fixtures.h"
#include "support/pcboard_bytes.h"
#include "support/pty_pair.h"
#include "support/remote_door.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

const fs::path hosts_folder = fs::path(VELMOR_EXAMPLES) / "hosts";
// The door directory and lists folder every recipe uses, and the program the package installs.
const std::string door_directory = "/srv/bbs/doors/velmor";
const std::string lists_folder = "/srv/bbs/lists";
const std::string installed_door = "/usr/bin/velmor";
// The serial device the DOS example names for the emulator's COM port.
const std::string example_com1 = "/dev/ttyS0";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A word for the shell, whatever it holds.
std::string shell_word(const std::string& word) { return "'" + replaced(word, "'", "'\\''") + "'"; }

void write_file(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string file_text(const fs::path& file) {
  std::string text;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

// The fresh tree standing for the machine's root: paths in a fragment are moved into it, and the
// installed door's name becomes the built door (asked for a check, or started for a visit).
struct Site {
  fs::path root;
  std::string door_words;  // the shell words that stand for /usr/bin/velmor
  std::string com1 = "";   // the device that stands for the DOS example's serial port

  fs::path path(const std::string& absolute) const { return root / absolute.substr(1); }
  std::string moved(std::string text) const {
    text = replaced(text, installed_door, door_words);
    if (!com1.empty()) text = replaced(text, example_com1, com1);
    return replaced(text, "/srv/bbs", (root / "srv/bbs").string());
  }
};

// The value of the first line that starts (after blanks) with the key, less the key, the ':' or
// '=' after it and the blanks around it.
std::string value_of(const std::string& text, const std::string& key) {
  for (std::string line : split_lines(text)) {
    line.erase(0, line.find_first_not_of(" \t"));
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    value.erase(0, value.find_first_not_of(" \t:="));
    value.erase(value.find_last_not_of(" \t") + 1);
    return value;
  }
  ADD_FAILURE() << "no line starts with " << key;
  return "";
}

// The strings in double quotes, in order ([ "a", "b" ] gives a and b; "a" alone gives a).
std::vector<std::string> quoted_strings(const std::string& text) {
  std::vector<std::string> strings;
  for (size_t open = text.find('"'); open != std::string::npos;) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    strings.push_back(text.substr(open + 1, close - open - 1));
    open = text.find('"', close + 1);
  }
  return strings;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  for (size_t at = text.find_first_not_of(' '); at != std::string::npos; at = text.find_first_not_of(' ', at)) {
    const size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// A script of the folder copied to where the command names it, its paths moved into the tree and
// its mode kept (a script that is not executable does not run).
void install_script(const std::string& folder, const std::string& named_as, const Site& site) {
  const fs::path source = hosts_folder / folder / fs::path(named_as).filename();
  const fs::path target = site.path(named_as);
  write_file(target, site.moved(file_text(source)));
  fs::permissions(target, fs::status(source).permissions());
}

// Where each host writes the drop file for the node the test plays.
const std::string enigma_drop = "/srv/bbs/enigma/drop/node3/DOOR.SYS";
const std::string synchronet_drop = "/srv/bbs/sbbs/node2/DOOR.SYS";
const std::string wwiv_drop = "/srv/bbs/wwiv/e/2/temp/door.sys";
const std::string mystic_temp = "/srv/bbs/mystic/temp2/";
const std::string envy_drop = "/srv/bbs/envy/temp/2/door.sys";

// The shell line that does what the host does with its fragment: each starts the door in its
// directory with the arguments the host passes.
using CommandOf = std::string (*)(const std::string& fragment, const Site& site);

// ENiGMA½ runs cmd in cwd with args, {dropFilePath} replaced.
std::string enigma_command(const std::string& fragment, const Site& site) {
  std::string line =
      "cd " + shell_word(site.moved(value_of(fragment, "cwd:"))) + " && exec " + site.moved(value_of(fragment, "cmd:"));
  for (const std::string& arg : quoted_strings(value_of(fragment, "args:")))
    line += " " + shell_word(replaced(site.moved(arg), "{dropFilePath}", site.path(enigma_drop).string()));
  return line;
}

// Synchronet runs the command line in the start-up directory, %f replaced by the quoted path.
std::string synchronet_line(const std::string& command_line, const std::string& startup, const Site& site) {
  return "cd " + shell_word(site.moved(startup)) + " && exec " +
         replaced(site.moved(command_line), "%f", shell_word(site.path(synchronet_drop).string()));
}
std::string synchronet_settings_command(const std::string& fragment, const Site& site) {
  return synchronet_line(value_of(fragment, "Command Line"), value_of(fragment, "Start-up Directory"), site);
}
// install-xtrn is run on the door directory, where the file is copied.
std::string synchronet_ini_command(const std::string& fragment, const Site& site) {
  return synchronet_line(value_of(fragment, "cmd"), door_directory, site);
}

// WWIV runs the chain's command with /bin/bash -c, %N replaced by the node's number.
std::string wwiv_command(const std::string& fragment, const Site& site) {
  return replaced(site.moved(value_of(fragment, "Command")), "%N", "2");
}

// Mystic runs the command's data, %P replaced by the node's temp folder (ending in a slash).
std::string mystic_command(const std::string& fragment, const Site& site) {
  const std::vector<std::string> words = words_of(value_of(fragment, "Data"));
  if (words.empty()) return "false";
  install_script("mystic", words[0], site);
  std::string line = shell_word(site.moved(words[0]));
  for (size_t i = 1; i < words.size(); ++i)
    line += " " + shell_word(replaced(words[i], "%P", site.path(mystic_temp).string()));
  return line;
}

// Envy runs the entry's program with the node's number as its first argument.
std::string envy_command(const std::string& fragment, const Site& site) {
  const std::vector<std::string> program = quoted_strings(value_of(fragment, "command"));
  if (program.empty()) return "false";
  install_script("envy", program[0], site);
  return shell_word(site.moved(program[0])) + " 2";
}

// The emulator runs the script for the BBS's door command.
std::string dos_command(const std::string&, const Site& site) {
  install_script("dos-emulator", door_directory + "/velmor-door", site);
  return shell_word(site.path(door_directory + "/velmor-door").string());
}

void writes(const Site& site, const std::string& absolute, const std::string& bytes) {
  write_file(site.path(absolute), bytes);
}

// PCBoard's node under the emulator: PCBOARD.SYS for a caller on COM1 with PCBOARD.DAT beside it,
// and the caller's record in the USERS file PCBOARD.DAT names (drive C is /srv/bbs/dos).
void pcboard_drop(const Site& site) {
  writes(site, "/srv/bbs/dos/PCB/PCBOARD.SYS",
         pcboard_sys({{pcboard_sys_field::user_name, "JOHN SMITH"},
                      {pcboard_sys_field::user_record_number, le16(1)},
                      {pcboard_sys_field::minutes_left, le16(60)},
                      {pcboard_sys_field::com_port, "1"}}));
  writes(site, "/srv/bbs/dos/PCB/PCBOARD.DAT", lines_text(pcboard_dat_lines(119, "0"), "\r\n"));
  writes(site, "/srv/bbs/dos/PCB/MAIN/USERS",
         record(users_field::record_size, ' ', {{users_field::security_level, "\x6E"}}));
}

struct HostExample {
  const char* name;
  const char* folder;    // below examples/hosts, holding the fragment and velmor.cfg
  const char* fragment;  // the file the host's command comes from
  CommandOf command;
  const test::DropFixture* drop;  // the drop file as the host writes it, at drop_path
  std::string drop_path;          // empty: the host's files are written by pcboard_drop
  bool local_screen = false;      // the door draws the sysop's local screen, so it runs on a terminal
};

void PrintTo(const HostExample& h, std::ostream* os) { *os << h.name; }

const HostExample hosts[] = {
    {"enigma", "enigma", "menu.hjson", enigma_command, &test::enigma_door_sys, enigma_drop},
    {"synchronet_settings", "synchronet", "external-program.txt", synchronet_settings_command,
     &test::synchronet_door_sys, synchronet_drop},
    {"synchronet_install_xtrn", "synchronet", "install-xtrn.ini", synchronet_ini_command, &test::synchronet_door_sys,
     synchronet_drop},
    {"wwiv", "wwiv", "chain.txt", wwiv_command, &test::wwiv_door_sys, wwiv_drop},
    {"mystic", "mystic", "menu-command.txt", mystic_command, &test::mystic_door_sys, mystic_temp + "door.sys"},
    {"envy", "envy", "doors.toml", envy_command, &test::envy_door_sys, envy_drop},
    {"dos_emulator", "dos-emulator", "velmor-door", dos_command, nullptr, "", true},
};

// The node as the host leaves it before it starts the door: the door directory with the folder's
// velmor.cfg, the examples' title screens and an index of the examples' lists, and the drop file.
void lay_out_node(const HostExample& h, const Site& site) {
  const fs::path door = site.path(door_directory), lists = site.path(lists_folder);
  fs::create_directories(door);
  fs::copy(fs::path(VELMOR_EXAMPLES) / "lists", lists, fs::copy_options::recursive);
  for (const char* title : {"velmor", "velmorg"}) fs::copy_file(fs::path(VELMOR_EXAMPLES) / title, door / title);
  write_file(door / "velmor.cfg", site.moved(file_text(hosts_folder / h.folder / "velmor.cfg")));
  const std::string index = "cd " + shell_word(door.string()) + " && '" VELMOR_BIN_DIR "/indexer/velidx' " +
                            shell_word(lists.string()) + " >/dev/null";
  EXPECT_EQ(std::system(index.c_str()), 0);
  if (h.drop != nullptr) {
    writes(site, h.drop_path, test::fixture_text(*h.drop));
  } else {
    pcboard_drop(site);
  }
}

struct Outcome {
  std::string said;
  int status = -1;
};

// Runs the line as /bin/bash -c, with nothing of the test's own door settings in the environment:
// with its output a pipe, or with its standard handles a terminal of 80 x 25 (for a door that
// draws the local screen), whose screen is read back.
Outcome run(const std::string& line, bool on_terminal) {
  const std::string command = "env -u VELMOR_DRIVE_C -u VELMOR_COM1 -u PCBNODE /bin/bash -c " + shell_word(line);
  Outcome o;
  if (!on_terminal) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    char buf[512];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.said.append(buf, n);
    if (p) o.status = WEXITSTATUS(::pclose(p));
    return o;
  }
  test::PtyPair terminal;
  const winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
  ::ioctl(terminal.master, TIOCSWINSZ, &size);
  // Held open by the test too, so that what the check wrote stays to be read after it ends.
  const int slave = ::open(terminal.slave_path.c_str(), O_RDWR | O_NOCTTY);
  o.status = WEXITSTATUS(std::system((command + " <>" + shell_word(terminal.slave_path) + " >&0 2>&0").c_str()));
  pollfd p{terminal.master, POLLIN, 0};
  char buf[512];
  for (ssize_t n; ::poll(&p, 1, 100) == 1 && (n = ::read(terminal.master, buf, sizeof buf)) > 0;)
    o.said.append(buf, static_cast<size_t>(n));
  if (slave >= 0) ::close(slave);
  o.said = replaced(o.said, "\r\n", "\n");
  return o;
}

class HostExampleTest : public ::testing::TestWithParam<HostExample> {};

TEST_P(HostExampleTest, ItsCommandFindsTheNodeReady) {
  const HostExample& h = GetParam();
  TempDir dir;
  test::PtyPair com1;
  const Site site{
      .root = dir.path, .door_words = shell_word(VELMOR_BIN_DIR "/door/velmor") + " --check", .com1 = com1.slave_path};
  lay_out_node(h, site);
  const std::string line = h.command(file_text(hosts_folder / h.folder / h.fragment), site);
  const std::string drop_before = h.drop ? file_text(site.path(h.drop_path)) : "";

  const Outcome o = run(line, h.local_screen);
  EXPECT_EQ(o.status, 0) << line << "\n" << o.said;
  EXPECT_NE(o.said.find("Ready: a caller can be served.\n"), std::string::npos) << line << "\n" << o.said;
  if (h.drop != nullptr) {
    // The drop file the host wrote for this node is the one read, not line 1's node 1.
    EXPECT_NE(o.said.find("the drop file " + site.path(h.drop_path).string() + " names MARNIE QUILL"),
              std::string::npos)
        << o.said;
    EXPECT_EQ(file_text(site.path(h.drop_path)), drop_before) << "the check wrote";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryHost, HostExampleTest, ::testing::ValuesIn(hosts),
                         [](const ::testing::TestParamInfo<HostExample>& i) { return std::string(i.param.name); });

// What ENiGMA½ needs besides the command: the submit line's action names the door's own menu block,
// whose config has name (an entry without it does nothing) and leaves encoding at cp437.
TEST(EnigmaExample, IsASubmitLineAndAMenuBlockWithNameAndCp437) {
  const std::string menu = file_text(hosts_folder / "enigma/menu.hjson");
  const std::string action = value_of(menu, "{ value:");
  const size_t at = action.find("@menu:");
  ASSERT_NE(at, std::string::npos) << action;
  const std::string block = action.substr(at + 6, action.find('"', at) - at - 6);
  EXPECT_EQ(value_of(menu, block + ":"), "{");
  EXPECT_EQ(value_of(menu, "module:"), "abracadabra");
  EXPECT_NE(value_of(menu, "name:"), "");
  EXPECT_EQ(value_of(menu, "encoding:"), "cp437");
  EXPECT_EQ(value_of(menu, "io:"), "stdio");
}

// A whole visit started as the host starts it: on a pty in its default mode, through /bin/bash -c
// (which is how WWIV runs a chain, and does what ENiGMA½'s cmd and cwd do).
class HostExampleVisit : public ::testing::TestWithParam<HostExample> {};

TEST_P(HostExampleVisit, ServesTheCallerAndWritesTheDropFileBack) {
  const HostExample& h = GetParam();
  test::RemoteDoor door;
  const Site site{.root = door.dir.path, .door_words = shell_word(VELMOR_BIN_DIR "/door/velmor")};
  lay_out_node(h, site);
  door.program = "/bin/bash";
  door.start_on_pty({"-c", h.command(file_text(hosts_folder / h.folder / h.fragment), site)}, false);
  test::reach_menu(door);
  if (HasFatalFailure()) return;
  door.type("1\r");
  ASSERT_TRUE(door.read_until("to Continue")) << door.received.substr(door.looked_at);
  door.type("\r");
  ASSERT_TRUE(door.read_until("Your Choice is -> ")) << door.received.substr(door.looked_at);
  door.type("Q\r");
  ASSERT_TRUE(door.read_until("Thank you for using ")) << door.received.substr(door.looked_at);
  EXPECT_EQ(door.exit_code_within(test::patience), 0);

  const std::string after = file_text(site.path(h.drop_path));
  EXPECT_EQ(split_lines(after).size(), h.drop->lines.size());
  EXPECT_EQ(replaced(after, "\r\n", "").find('\n'), std::string::npos) << "not every line ends in CR LF";
  EXPECT_EQ(door.dir.read("stderr.txt"), "");
  const fs::path error_file = site.path(door_directory + "/TAMBLN.ERR");
  EXPECT_FALSE(fs::exists(error_file)) << file_text(error_file);
}

INSTANTIATE_TEST_SUITE_P(EnigmaAndWwiv, HostExampleVisit, ::testing::Values(hosts[0], hosts[3]),
                         [](const ::testing::TestParamInfo<HostExample>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmor
