// velmor --check on the bundled examples and on broken copies of them: it says the node is ready
// or names what is wrong, exits 0 only when a caller could be served, and writes nothing.
#include "door/node_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "kit/dropfiles/pcboard_records.h"
#include "platform/fake_platform.h"
#include "platform/file_rights.h"
#include "support/child_process.h"
#include "support/drop_file_fixtures.h"
#include "support/pcboard_bytes.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// Every file below the directory with its bytes, to show that nothing was written.
std::map<std::string, std::string> contents(const TempDir& dir) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(dir.path))
    all[fs::relative(e.path(), dir.path).string()] =
        e.is_regular_file() ? dir.read(fs::relative(e.path(), dir.path)) : "";
  return all;
}

// A door directory copied from the examples, indexed, with drive C mapped onto it.
struct ExampleNode {
  TempDir dir;
  ExampleNode() {
    fs::copy(VELMOR_EXAMPLES, dir.path, fs::copy_options::recursive);
    const std::string index = "cd '" + dir.path.string() + "' && VELMOR_DRIVE_C='" + dir.path.string() + "' '" +
                              VELMOR_BIN_DIR "/indexer/velidx' 'C:\\LISTS' >/dev/null";
    EXPECT_EQ(std::system(index.c_str()), 0);
  }

  struct Outcome {
    std::string said;
    int status = -1;
  };

  // The built door's check, with standard output a pipe (so no terminal for a local screen), and
  // the environment changed as `env` says (variables, or "env -u NAME").
  Outcome check(const std::string& args, const std::string& env = "") const {
    const std::string command = "cd '" + dir.path.string() + "' && " + env + " VELMOR_DRIVE_C='" + dir.path.string() +
                                "' '" + VELMOR_BIN_DIR "/door/velmor' --check " + args + " 2>&1";
    Outcome o;
    FILE* p = ::popen(command.c_str(), "r");
    char buf[512];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.said.append(buf, n);
    if (p) o.status = WEXITSTATUS(::pclose(p));
    return o;
  }
};

struct BrokenNode {
  const char* name;
  std::function<void(const TempDir&)> break_it;
  const char* args;
  const char* said;  // the line that names the problem ("" for a ready node)
};

// Node 1 served by one of the further drop files, as its package writes it (a USERINFO.DAT with the
// examples' door.sys beside it).
std::function<void(const TempDir&)> served_by(const test::DropFixture& f) {
  return [f](const TempDir& d) {
    std::string cfg = "C:\\BBS\\NODE1\\" + f.file + "\r\nBoard\r\nMarnie\r\nQuillfeather\r\n";
    for (const std::string& line : f.config_extra) cfg += line + "\r\n";
    d.write("velmor.cfg", cfg + "Unused\r\nC:\\LISTS\r\n");
    d.write("bbs/node1/" + f.file, test::fixture_text(f));
  };
}

// Node 1 of PCBoard: its PCBOARD.SYS with PCBOARD.DAT beside it, and the caller's USERS record.
void pcboard_node(const TempDir& d) {
  d.write("velmor.cfg", "C:\\PCB\\NODE1\\PCBOARD.SYS\r\nBoard\r\nMarnie\r\nQuillfeather\r\n\r\nC:\\LISTS\r\n");
  d.write("PCB/NODE1/PCBOARD.SYS", pcboard_sys({{pcboard_sys_field::user_name, "JOHN SMITH"},
                                                {pcboard_sys_field::user_record_number, le16(1)},
                                                {pcboard_sys_field::minutes_left, le16(60)}}));
  d.write("PCB/NODE1/PCBOARD.DAT", lines_text(pcboard_dat_lines(119, "0"), "\r\n"));
  d.write("PCB/MAIN/USERS", record(users_field::record_size, ' ', {{users_field::security_level, "\x6E"}}));
}

class NodeCheck : public ::testing::TestWithParam<BrokenNode> {};

TEST_P(NodeCheck, NamesTheProblemAndWritesNothing) {
  const BrokenNode& c = GetParam();
  ExampleNode node;
  c.break_it(node.dir);
  const auto before = contents(node.dir);
  const ExampleNode::Outcome o = node.check(c.args);
  EXPECT_EQ(contents(node.dir), before) << "the check wrote";
  if (*c.said == '\0') {
    EXPECT_EQ(o.status, 0) << o.said;
    EXPECT_NE(o.said.find("Ready: a caller can be served.\n"), std::string::npos) << o.said;
    EXPECT_EQ(o.said.find("problem"), std::string::npos) << o.said;
  } else {
    EXPECT_EQ(o.status, 1) << o.said;
    EXPECT_NE(o.said.find(std::string("problem  ") + c.said), std::string::npos) << o.said;
    EXPECT_NE(o.said.find("Not ready: 1 problem to mend.\n"), std::string::npos) << o.said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeCheck,
    ::testing::Values(
        BrokenNode{"examples_ready", [](const TempDir&) {}, "velmor.cfg /FD", ""},
        BrokenNode{"pcboard_sys_without_pcboard_dat",
                   [](const TempDir& d) {
                     d.write("velmor.cfg",
                             "C:\\PCB\\PCBOARD.SYS\r\nBoard\r\nMarnie\r\nQuillfeather\r\n\r\nC:\\LISTS\r\n");
                     d.write("PCB/PCBOARD.SYS", std::string(128, ' '));
                   },
                   "velmor.cfg /FD", "PCBOARD.DAT: File not found (error 53 at"},
        BrokenNode{"pcboard_sys_ready", pcboard_node, "velmor.cfg /FD", ""},
        BrokenNode{"missing_list_file", [](const TempDir& d) { fs::remove(d.path / "lists/TT0105.95"); },
                   "velmor.cfg /FD", "menu entry 5, TT0105.95: "},
        BrokenNode{"no_index", [](const TempDir& d) { fs::remove(d.path / "tentrix.idx"); }, "velmor.cfg /FD",
                   "tentrix.idx is not in the door directory /"},
        BrokenNode{"index_without_lists", [](const TempDir& d) { d.write("tentrix.idx", ""); }, "velmor.cfg /FD",
                   "tentrix.idx holds no lists, so callers would get an empty menu: put list files in "},
        BrokenNode{"drive_without_its_variable",
                   [](const TempDir& d) {
                     d.write("velmor.cfg",
                             "D:\\BBS\\NODE1\\DOOR.SYS\r\nBoard\r\nMarnie\r\nQuillfeather\r\n\r\nC:\\LISTS\r\n");
                   },
                   "velmor.cfg /FD",
                   "the drop file D:\\BBS\\NODE1\\DOOR.SYS (/BBS/NODE1/DOOR.SYS) is not there, since VELMOR_DRIVE_D is "
                   "not set and D:\\ is then /: set VELMOR_DRIVE_D to the folder that is the BBS's drive D\n"},
        BrokenNode{"fifo_for_the_drop_file",
                   [](const TempDir& d) {
                     fs::remove(d.path / "bbs/node1/door.sys");
                     ASSERT_EQ(::mkfifo((d.path / "bbs/node1/door.sys").c_str(), 0666), 0);
                   },
                   "velmor.cfg /FD", "the drop file C:\\BBS\\NODE1\\DOOR.SYS ("},
        BrokenNode{"drop_file_of_no_known_kind",
                   [](const TempDir& d) {
                     d.write("velmor.cfg",
                             "C:\\BBS\\EXITINFO.BBS\r\nBoard\r\nMarnie\r\nQuillfeather\r\n\r\nC:\\LISTS\r\n");
                   },
                   "velmor.cfg /FD", "the drop file C:\\BBS\\EXITINFO.BBS is of no kind the door reads"},
        BrokenNode{"callinfo_bbs_ready", served_by(test::wwiv_callinfo_bbs), "velmor.cfg /FD", ""},
        BrokenNode{"dorinfo_def_ready", served_by(test::enigma_dorinfo_def), "velmor.cfg /FD", ""},
        BrokenNode{"sfdoors_dat_ready", served_by(test::synchronet_sfdoors_dat), "velmor.cfg /FD", ""},
        BrokenNode{"userinfo_dat_ready", served_by(test::wildcat_userinfo_dat), "velmor.cfg /FD", ""},
        BrokenNode{"gtuser_bbs_ready", served_by(test::gt_gtuser_bbs), "velmor.cfg /FD", ""},
        BrokenNode{"tribbs_sys_ready", served_by(test::icyboard_tribbs_sys), "velmor.cfg /FD", ""},
        BrokenNode{"dorinfo_def_of_node_16_ready", served_by(test::synchronet_node16_dorinfo_def), "velmor.cfg /FD",
                   ""},
        BrokenNode{"tribbs_sys_of_19_lines_ready", served_by(test::synchronet_tribbs_sys), "velmor.cfg /FD", ""},
        // WWIV's seconds in the minutes line, of either era: sixty times the caller's time.
        BrokenNode{"door32_sys_with_seconds_for_minutes", served_by(test::wwiv_door32_sys), "velmor.cfg /FD",
                   "the drop file gives more than a day left, the sign of seconds in its line for minutes"},
        BrokenNode{"door32_sys_of_a_whole_day_ready",
                   [](const TempDir& d) {
                     test::DropFixture f = test::wwiv_door32_sys;
                     f.lines[8] = "1440";
                     served_by(f)(d);
                   },
                   "velmor.cfg /FD", ""},
        BrokenNode{"door32_sys_of_2004_with_seconds_for_minutes", served_by(test::wwiv_2004_door32_sys),
                   "velmor.cfg /FD", "the drop file gives more than a day left"},
        BrokenNode{"userinfo_dat_without_its_door_sys",
                   [](const TempDir& d) {
                     served_by(test::wildcat_userinfo_dat)(d);
                     fs::remove(d.path / "bbs/node1/door.sys");
                   },
                   "velmor.cfg /FD", "the DOOR.SYS read before it, C:\\BBS\\NODE1\\DOOR.SYS ("},
        BrokenNode{"gtuser_bbs_of_too_few_words",
                   [](const TempDir& d) {
                     test::DropFixture f = test::gt_gtuser_bbs;
                     f.lines = {"5 MARNIE QUILL"};
                     served_by(f)(d);
                   },
                   "velmor.cfg /FD",
                   "reading the drop file C:\\BBS\\NODE1\\GTUSER.BBS: Illegal Function Call (error 5 at 45)"},
        BrokenNode{"no_usable_terminal", [](const TempDir&) {}, "velmor.cfg",
                   "this terminal cannot show the local screen: standard input and output are no terminal"}),
    [](const ::testing::TestParamInfo<BrokenNode>& i) { return std::string(i.param.name); });

// The check names the caller's character set by the word VELMOR_CHARSET takes; a word it does not
// know is noted, and the door chooses as for auto, so the node stays ready.
TEST(NodeCheck, NamesTheCharacterSetsWord) {
  ExampleNode node;
  const struct {
    const char* env;
    const char* said;
  } cases[] = {
      {"env -u VELMOR_CHARSET", "ok       characters auto: UTF-8 for a caller whose terminal shows it, else CP437"},
      {"VELMOR_CHARSET=auto", "ok       characters auto: "},
      {"VELMOR_CHARSET=cp437", "ok       characters cp437 for every caller (VELMOR_CHARSET)\n"},
      {"VELMOR_CHARSET=UTF8", "ok       characters utf8 for every caller (VELMOR_CHARSET)\n"},
      {"VELMOR_CHARSET=utf-8", "note     VELMOR_CHARSET=utf-8 is none of auto, cp437, utf8: characters auto\n"},
  };
  for (const auto& c : cases) {
    const ExampleNode::Outcome o = node.check("velmor.cfg /FD", c.env);
    EXPECT_EQ(o.status, 0) << c.env << "\n" << o.said;
    EXPECT_NE(o.said.find(c.said), std::string::npos) << c.env << "\n" << o.said;
  }
}

// A door32.sys: the check names the line it hands over (the door is not started by the BBS here, so
// the descriptor itself is not looked at) and does not ask for a write-back it never makes.
TEST(NodeCheck, Door32SysNamesTheHandedOverLineAndNeedsNoWriteBack) {
  ExampleNode node;
  node.dir.write("velmor.cfg", "C:\\BBS\\NODE1\\door32.sys\r\nBoard\r\nMarnie\r\nQuillfeather\r\n\r\nC:\\LISTS\r\n");
  node.dir.write("bbs/node1/door32.sys", "2\n5\n38400\nSynchronet 3.19c\n12\nJOHN SMITH\nJOHNNY\n50\n60\n1\n1\n");
  const ExampleNode::Outcome socket = node.check("velmor.cfg");
  EXPECT_NE(socket.said.find("ok       the drop file C:\\BBS\\NODE1\\door32.sys names JOHN SMITH, security level 50, "
                             "60 minutes left, on the telnet socket that the BBS hands over as descriptor 5\n"),
            std::string::npos)
      << socket.said;
  EXPECT_NE(socket.said.find("ok       the drop file is only read, never written back\n"), std::string::npos);
  const ExampleNode::Outcome fd = node.check("velmor.cfg /FD");
  EXPECT_EQ(fd.status, 0) << fd.said;
  EXPECT_NE(fd.said.find("minutes left, served on the standard handles\n"), std::string::npos) << fd.said;
}

// A drop file the door may not write back (checked as a user whom permissions stop, since root's
// writes are never refused) is a problem: every visit would end at its write-back.
TEST(NodeCheck, UnwritableDropFileIsAProblem) {
  ExampleNode node;
  fs::permissions(node.dir.path, fs::perms::all);
  for (const auto& e : fs::recursive_directory_iterator(node.dir.path))
    fs::permissions(e.path(), e.is_directory() ? fs::perms::all : fs::perms::owner_all | fs::perms::others_read);
  const auto held = test::run_in_child(
      [&] {
        FakePlatform os;
        os.environment["VELMOR_DRIVE_C"] = node.dir.path.string();
        Kit kit(os);
        if (::chdir(node.dir.path.c_str()) != 0) return false;
        std::ostringstream said;
        const bool ready = check_node(kit, {.config_name = "velmor.cfg", .standard_handles = true}, said);
        return !ready &&
               said.str().find("problem  the drop file cannot be written back: " + node.dir.path.string() +
                               "/bbs/node1/door.sys is owned by ") != std::string::npos &&
               said.str().find(", mode 0704 and the door runs as ") != std::string::npos;
      },
      {.as_nobody = true});
  EXPECT_EQ(held, test::ChildResult::held);
}

// Before a node's first call the BBS has not written its drop file yet: that is said, and the node
// is otherwise ready.
TEST(NodeCheck, ADropFileNotYetWrittenLeavesTheNodeReady) {
  ExampleNode node;
  fs::remove(node.dir.path / "bbs/node1/door.sys");
  const ExampleNode::Outcome o = node.check("velmor.cfg /FD");
  EXPECT_EQ(o.status, 0) << o.said;
  EXPECT_NE(o.said.find("note     the drop file C:\\BBS\\NODE1\\DOOR.SYS (" + node.dir.path.string() +
                        "/bbs/node1/DOOR.SYS) is not there yet, as before the node's first call"),
            std::string::npos)
      << o.said;
  EXPECT_NE(o.said.find("Ready once the BBS writes the drop file: nothing else stands in a caller's way.\n"),
            std::string::npos)
      << o.said;
}

// The drop file's path on the command line stands for line 1, as the door takes it.
TEST(NodeCheck, ADropFileOnTheCommandLineStandsForLine1) {
  ExampleNode node;
  node.dir.write("velmor.cfg", "/nowhere/door.sys\r\nBoard\r\nMarnie\r\nQuillfeather\r\n\r\nC:\\LISTS\r\n");
  const std::string drop_file = (node.dir.path / "bbs/node1/door.sys").string();
  const ExampleNode::Outcome o = node.check("velmor.cfg " + drop_file + " /FD");
  EXPECT_EQ(o.status, 0) << o.said;
  EXPECT_NE(o.said.find("ok       the drop file " + drop_file + " names "), std::string::npos) << o.said;
}

// Without /FD the serial port the drop file names must be a device the door may open: looked at,
// never opened.
TEST(NodeCheck, ASerialPortWhoseDeviceIsNotThereIsAProblem) {
  ExampleNode node;
  std::string door_sys = node.dir.read("bbs/node1/door.sys");
  node.dir.write("bbs/node1/door.sys", "COM1:" + door_sys.substr(door_sys.find('\r')));  // a caller on COM1
  const ExampleNode::Outcome o = node.check("velmor.cfg", "VELMOR_COM1=/nonexistent");
  EXPECT_EQ(o.status, 1) << o.said;
  EXPECT_NE(o.said.find("problem  serial port 1: /nonexistent is not there: start the door with /FD where the BBS "
                        "hands it the caller, or name the caller's device in VELMOR_COM1\n"),
            std::string::npos)
      << o.said;
}

// The index advice names the door directory, and the check run elsewhere says where to run it.
TEST(NodeCheck, RunOutsideTheDoorDirectoryItSaysWhereToRunIt) {
  ExampleNode node;
  fs::remove(node.dir.path / "tentrix.idx");
  const ExampleNode::Outcome here = node.check("velmor.cfg /FD");
  EXPECT_NE(here.said.find("problem  tentrix.idx is not in the door directory " + node.dir.path.string() +
                           ": run cd '" + node.dir.path.string() + "' && velidx 'C:\\LISTS'\n"),
            std::string::npos)
      << here.said;
  TempDir elsewhere;
  const std::string command = "cd '" + elsewhere.path.string() + "' && VELMOR_DRIVE_C='" + node.dir.path.string() +
                              "' '" VELMOR_BIN_DIR "/door/velmor' --check '" + (node.dir.path / "velmor.cfg").string() +
                              "' /FD 2>&1";
  std::string said;
  FILE* p = ::popen(command.c_str(), "r");
  char buf[512];
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) said.append(buf, n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(WEXITSTATUS(::pclose(p)), 1);
  EXPECT_NE(said.find("problem  the configuration file is in " + node.dir.path.string() + ", not in this directory " +
                      elsewhere.path.string() + ": run the check in the door directory"),
            std::string::npos)
      << said;
}

// As a user whom permissions stop: a lists folder it may not read is one line naming the folder,
// its owner and the door's user, and a door directory it may not write is named likewise.
TEST(NodeCheck, FoldersTheDoorsUserMayNotUseAreNamedWithTheirOwner) {
  ExampleNode node;
  fs::permissions(node.dir.path, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(node.dir.path / "lists", fs::perms::owner_all);
  const auto held = test::run_in_child(
      [&] {
        FakePlatform os;
        os.environment["VELMOR_DRIVE_C"] = node.dir.path.string();
        Kit kit(os);
        if (::chdir(node.dir.path.c_str()) != 0) return false;
        std::ostringstream said;
        check_node(kit, {.config_name = "velmor.cfg", .standard_handles = true}, said);
        const std::string s = said.str();
        const std::string lists = "problem  the folder of the lists " + node.dir.path.string() + "/lists is owned by ";
        const std::string door_dir = "problem  the door directory " + node.dir.path.string() + " is owned by ";
        return s.find(lists) != std::string::npos && s.find("who may not read it") != std::string::npos &&
               s.find("menu entry") == std::string::npos && s.find(door_dir) != std::string::npos &&
               s.find("who may not make files there (TAMBLN.ERR, the watch socket)") != std::string::npos;
      },
      {.as_nobody = true});
  EXPECT_EQ(held, test::ChildResult::held);
}

// A step of start-up that fails on a file says what is wrong with which file and what to do, from
// the error number, in one line. Checked as a user whom permissions stop, so that a file the door's
// user may not read is refused as it would be under the BBS.
struct StepFailure {
  const char* name;
  std::function<void(const TempDir&)> break_it;
  const char* config_name;
  const char* said;        // the problem line up to the file's path
  const char* file;        // the file's path in the door directory
  const char* after_file;  // the rest of the line; {rights} and {user} stand for the file's and the door's
};
void PrintTo(const StepFailure& c, std::ostream* os) { *os << c.name; }

void pcboard_node_without_its_dat(const TempDir& d) {
  pcboard_node(d);
  fs::remove(d.path / "PCB/NODE1/PCBOARD.DAT");
}

std::string replaced(std::string text, const std::string& marker, const std::string& by) {
  if (const size_t at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), by);
  return text;
}

class NodeCheckStepFailure : public ::testing::TestWithParam<StepFailure> {};

TEST_P(NodeCheckStepFailure, SaysWhatToDoAboutTheFile) {
  const StepFailure& c = GetParam();
  ExampleNode node;
  fs::permissions(node.dir.path, fs::perms::all);
  for (const auto& e : fs::recursive_directory_iterator(node.dir.path))
    fs::permissions(e.path(), e.is_directory() ? fs::perms::all : fs::perms::owner_all | fs::perms::others_read);
  c.break_it(node.dir);
  const std::string path = (node.dir.path / c.file).string();
  std::string said;
  const auto held = test::run_in_child(
      [&] {
        FakePlatform os;
        os.environment["VELMOR_DRIVE_C"] = node.dir.path.string();
        Kit kit(os);
        if (::chdir(node.dir.path.c_str()) != 0) return false;
        std::ostringstream out;
        const bool ready = check_node(kit, {.config_name = c.config_name, .standard_handles = true}, out);
        const std::string line =
            std::string("problem  ") + c.said + path +
            replaced(replaced(c.after_file, "{rights}", file_rights_text(path)), "{user}", door_user_text()) + "\n";
        if (!ready && out.str().find(line) != std::string::npos) return true;
        std::fprintf(stderr, "wanted: %sgot:\n%s", line.c_str(), out.str().c_str());
        return false;
      },
      {.as_nobody = true});
  EXPECT_EQ(held, test::ChildResult::held);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, NodeCheckStepFailure,
    ::testing::Values(
        StepFailure{"pcboard_dat_not_there", pcboard_node_without_its_dat, "velmor.cfg",
                    "PCBOARD.DAT: File not found (error 53 at 55): ", "PCB/NODE1/PCBOARD.DAT",
                    " is not there: the BBS or you must put it there"},
        StepFailure{"pcboard_dat_not_the_doors_users_to_read",
                    [](const TempDir& d) {
                      pcboard_node(d);
                      fs::permissions(d.path / "PCB/NODE1/PCBOARD.DAT", fs::perms::owner_read | fs::perms::owner_write);
                    },
                    "velmor.cfg", "PCBOARD.DAT: Permission denied (error 70 at 55): ", "PCB/NODE1/PCBOARD.DAT",
                    " is {rights} and the door runs as {user}, who may not read it: let that user read it"},
        StepFailure{"pcboard_dat_a_folder",
                    [](const TempDir& d) {
                      pcboard_node_without_its_dat(d);
                      fs::create_directory(d.path / "PCB/NODE1/PCBOARD.DAT");
                    },
                    "velmor.cfg", "PCBOARD.DAT: Path/File access error (error 75 at 55): ", "PCB/NODE1/PCBOARD.DAT",
                    " is no plain file but a folder, FIFO or device: remove it and let the BBS or you put the file "
                    "there"},
        StepFailure{"pcboard_dat_too_short",
                    [](const TempDir& d) {
                      pcboard_node(d);
                      d.write("PCB/NODE1/PCBOARD.DAT", lines_text(pcboard_dat_lines(20, "0"), "\r\n"));
                    },
                    "velmor.cfg", "PCBOARD.DAT: Input Past End (error 62 at 55): ", "PCB/NODE1/PCBOARD.DAT",
                    " is damaged or too short: have the BBS write it again, or mend it"},
        StepFailure{"gtuser_bbs_of_too_few_words",
                    [](const TempDir& d) {
                      test::DropFixture f = test::gt_gtuser_bbs;
                      f.lines = {"5 MARNIE QUILL"};
                      served_by(f)(d);
                    },
                    "velmor.cfg",
                    "reading the drop file C:\\BBS\\NODE1\\GTUSER.BBS: Illegal Function Call (error 5 at 45): ",
                    "bbs/node1/GTUSER.BBS", " is damaged or too short: have the BBS write it again, or mend it"},
        StepFailure{"configuration_file_not_there", [](const TempDir&) {}, "node3.cfg",
                    "the configuration file node3.cfg: File not found (error 53 at 10): ", "node3.cfg",
                    " is not there: write it there, or name the file that is there"},
        StepFailure{"configuration_without_the_lists_folder",
                    [](const TempDir& d) {
                      d.write("velmor.cfg", "C:\\BBS\\NODE1\\DOOR.SYS\r\nBoard\r\nMarnie\r\nQuillfeather\r\n");
                    },
                    "velmor.cfg",
                    "configuration line 6, the folder of the lists: Illegal Function Call (error 5 at 110): ",
                    "velmor.cfg", " is damaged or too short: mend it"}),
    [](const ::testing::TestParamInfo<StepFailure>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmor
