// The built door with a real terminal emulator at the far end of its pty (pyte, see
// support/far_end_terminal.h): a visit to the title, the menu and a list with accented letters, as a
// UTF-8 terminal, a CP437 terminal, a UTF-8 terminal behind a host that translates from CP437 (as
// ENiGMA½ does), and a terminal that never answers. Each screen is compared cell for cell, and the
// door's bytes with those it sends when VELMOR_CHARSET fixes CP437, as every door did before.
#include <poll.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/door_session.h"
#include "support/far_end_terminal.h"
#include "support/pty_pair.h"
#include "support/remote_door.h"
#include "support/tmux_session.h"

namespace velmor {
namespace {

using test::charset_probe;
using test::FarEndKind;
using test::FarEndOptions;
using test::FarEndScreen;
using test::FarEndTerminal;

const std::string list_title = "Top Ten Caf\x82s of the Net";

// The examples' title screen of block letters, and a third list whose lines hold accented letters
// and PC glyphs (CP437, as DOS editors wrote them).
void lay_out(const test::RemoteDoor& door) {
  test::lay_out_door(door.dir, "C:\\DOOR.SYS");
  door.dir.write("DOOR.SYS", test::door_sys_lf());
  std::filesystem::copy_file(std::filesystem::path(VELMOR_EXAMPLES) / "velmorg", door.dir.path / "velmorg",
                             std::filesystem::copy_options::overwrite_existing);
  door.dir.write("LISTS/TT0103.95",
                 list_title +
                     "\r\nAs rated by the r\x82gulars\r\n10. Cr\x8Ame br\x96l\x82\x65\r\n"
                     " 9. Na\x8Bve \x84pfel \xAE\xAF\r\n 1. \xDB\xDB\xB1\xB0 \xC9\xCD\xBB the end\r\n");
  door.dir.write("tentrix.idx", test::index_bytes({{"TT0101.95", "TOP TEN REASONS TO STAY UP LATE"},
                                                   {"TT0102.95", "TOP TEN OF EVERYTHING, AT LENGTH"},
                                                   {"TT0103.95", "TOP TEN CAF\x90S OF THE NET"}}));
}

struct FarEndVisit {
  std::vector<FarEndScreen> screens;  // the title, the menu, the list
  std::string received;               // every byte the door sent
};

// The door on a raw pty with /FD and the emulator at the master: the title, a key, at the menu an
// accented letter typed before "5", DEL, "3" and Enter (list 3), Enter, Q.
FarEndVisit visit(FarEndOptions options, const std::vector<std::string>& env = {}) {
  test::RemoteDoor door;
  lay_out(door);
  door.extra_env = env;
  FarEndTerminal far_end(door.pty.master, options);
  door.start_on_pty({"velmor.cfg", "/FD"}, true);
  FarEndVisit v;
  const auto shown = [&](const std::string& text) {
    const bool seen = far_end.wait_for(text);
    EXPECT_TRUE(seen) << "no " << text << " in\n" << ::testing::PrintToString(far_end.screen().rows);
    return seen;
  };
  if (!shown("Press any key to continue")) return v;
  v.screens.push_back(far_end.screen());
  far_end.type(" ");
  if (!shown("Your Choice is -> ")) return v;
  v.screens.push_back(far_end.screen());
  far_end.type(
      "\xC3\xA9"
      "5\x7f"
      "3\r");  // é, then 5, Backspace as DEL, 3
  if (!shown("to Continue")) return v;
  v.screens.push_back(far_end.screen());
  far_end.type("\r");
  if (!shown("Your Choice is -> ")) return v;
  far_end.type("Q\r");
  if (!shown("Dedicated to the BBS Public")) return v;
  const auto until = test::Clock::now() + test::patience;
  int status = 0;
  while (::waitpid(door.pid, &status, WNOHANG) != door.pid && test::Clock::now() < until) ::poll(nullptr, 0, 10);
  door.status = status;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the door did not end well";
  v.received = far_end.received();
  return v;
}

// The bytes without the probe and its erasure ("\r", two blanks, the cursor put back).
std::string without_probe(const std::string& bytes) {
  const size_t at = bytes.find(charset_probe);
  if (at == std::string::npos) return "no probe";
  const size_t erase = at + charset_probe.size();
  const size_t end = bytes.find('f', erase);
  if (bytes.compare(erase, 5, "\r  \x1b[") != 0 || end == std::string::npos) return "no erasure";
  return bytes.substr(0, at) + bytes.substr(end + 1);
}

const std::vector<std::string> fixed_cp437 = {"VELMOR_CHARSET=cp437"};

struct FarEndTest : ::testing::Test {
  void SetUp() override {
    if (!test::have_pyte()) GTEST_SKIP() << "no python3-pyte (Debian's package; .ci/run installs it)";
  }
};

// The UTF-8 terminal shows what the CP437 terminal shows, cell for cell: the title's block letters,
// the menu, the list's accented letters; and the accented letter and DEL at the menu chose list 3.
TEST_F(FarEndTest, Utf8TerminalShowsWhatACp437TerminalShows) {
  const FarEndVisit cp437 = visit({.kind = FarEndKind::cp437_terminal});
  const FarEndVisit utf8 = visit({.kind = FarEndKind::utf8_terminal});
  ASSERT_EQ(cp437.screens.size(), 3u);
  ASSERT_EQ(utf8.screens.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(utf8.screens[i].rows, cp437.screens[i].rows) << "screen " << i;
    EXPECT_EQ(utf8.screens[i].looks, cp437.screens[i].looks) << "screen " << i;
  }
  const auto shows = [](const FarEndScreen& s, const std::string& text) {
    for (const std::string& row : s.rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(shows(cp437.screens[0], "\xE2\x96\x84\xE2\x96\x84\xE2\x96\x84")) << "the title's blocks ▄▄▄";
  EXPECT_TRUE(shows(cp437.screens[1], "3 - TOP TEN CAF\xC3\x89S OF THE NET"));
  EXPECT_TRUE(shows(cp437.screens[2], "Top Ten Caf\xC3\xA9s of the Net"));
  EXPECT_TRUE(shows(cp437.screens[2], "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65"));
  EXPECT_TRUE(
      shows(cp437.screens[2], "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x92\xE2\x96\x91 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"));
  EXPECT_NE(utf8.received.find("Caf\xC3\xA9s"), std::string::npos) << "the UTF-8 terminal was sent UTF-8";
}

// The CP437 terminal gets the bytes a door fixed to CP437 sends, apart from the probe, erased.
TEST_F(FarEndTest, Cp437TerminalGetsTodaysBytesApartFromTheErasedProbe) {
  const FarEndVisit probed = visit({.kind = FarEndKind::cp437_terminal});
  const FarEndVisit fixed = visit({.kind = FarEndKind::cp437_terminal}, fixed_cp437);
  ASSERT_FALSE(fixed.received.empty());
  EXPECT_EQ(fixed.received.find(charset_probe), std::string::npos);
  EXPECT_EQ(without_probe(probed.received), fixed.received);
  EXPECT_EQ(probed.screens, fixed.screens);
}

// A terminal that never answers is not probed: today's bytes exactly.
TEST_F(FarEndTest, SilentTerminalGetsTodaysBytesExactly) {
  const FarEndVisit silent = visit({.kind = FarEndKind::utf8_terminal, .answers = false});
  const FarEndVisit fixed = visit({.kind = FarEndKind::utf8_terminal, .answers = false}, fixed_cp437);
  ASSERT_FALSE(fixed.received.empty());
  EXPECT_EQ(silent.received, fixed.received);
  EXPECT_EQ(silent.received.find(charset_probe), std::string::npos);
}

// Behind a host that translates the door's CP437 for a UTF-8 terminal, the probe moves two columns:
// the door sends CP437, as to a CP437 terminal, and the terminal shows it right, not translated twice.
TEST_F(FarEndTest, TranslatingHostGetsCp437) {
  const FarEndVisit behind_host = visit({.kind = FarEndKind::utf8_terminal_behind_translating_host});
  const FarEndVisit cp437 = visit({.kind = FarEndKind::cp437_terminal});
  ASSERT_FALSE(cp437.received.empty());
  EXPECT_EQ(behind_host.received, cp437.received);
  EXPECT_EQ(behind_host.screens, cp437.screens);
}

// The README's way to see what a caller sees, `velmor velmor.cfg /FD` on the examples, in a UTF-8
// terminal (tmux's pane, which answers the cursor-position request): the title's blocks show as blocks.
TEST(CallersView, InAUtf8TerminalShowsTheTitlesBlockLetters) {
  if (!test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  std::filesystem::copy(VELMOR_EXAMPLES, dir.path, std::filesystem::copy_options::recursive);
  const std::string at = "'" + dir.path.string() + "'";
  const test::TmuxSession pane("cd " + at + " && export VELMOR_DRIVE_C=" + at +
                                   " && '" VELMOR_BIN_DIR
                                   "/indexer/velidx' 'C:\\\\LISTS' >/dev/null && exec '" VELMOR_BIN_DIR
                                   "/door/velmor' velmor.cfg /FD",
                               "callers-view");
  const auto title_shown = [&] {
    for (const std::string& row : pane.rows())
      if (row.find("\xE2\x96\x84\xE2\x96\x84\xE2\x96\x84\xE2\x96\x84") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(test::eventually(title_shown)) << ::testing::PrintToString(pane.rows());
  bool garbled = false;
  for (const std::string& row : pane.rows()) garbled = garbled || row.find("\xEF\xBF\xBD") != std::string::npos;
  EXPECT_FALSE(garbled) << "a character the terminal could not show";
}

}  // namespace
}  // namespace velmor
