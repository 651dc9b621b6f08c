// The host terminal on a real terminal emulator: the probe program draws a known screen model inside
// tmux, and the test reads the pane back (glyphs and colours) and types keys at it.
#include "platform/host_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Polls with short pauses, a bounded number of times; true once `ready` holds.
bool eventually(const std::function<bool()>& ready) {
  for (int tries = 0; tries < 400; ++tries) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return ready();
}

// One cell as the pane shows it: the glyph and the SGR state it was written in.
struct ShownCell {
  char32_t glyph = 0;
  int fore = -1;  // ANSI colour 0-15, -1 for the terminal's default
  int back = -1;
  bool bold = false;
  bool blink = false;
};

// ANSI colour order to PC colour order.
constexpr int pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC attribute a cell shows: bold or a colour from 8 on is the bright foreground.
int pc_attribute(const ShownCell& c) {
  if (c.fore < 0 || c.back < 0) return -1;
  const int fore = pc_colour[c.fore & 7] + (c.bold || c.fore >= 8 ? 8 : 0);
  return (c.blink ? 0x80 : 0) | (pc_colour[c.back & 7] << 4) | fore;
}

void apply_sgr(ShownCell& state, const std::vector<int>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0)
      state = ShownCell{};
    else if (v == 1)
      state.bold = true;
    else if (v == 22)
      state.bold = false;
    else if (v == 5)
      state.blink = true;
    else if (v == 25)
      state.blink = false;
    else if (v >= 30 && v <= 37)
      state.fore = v - 30;
    else if (v >= 90 && v <= 97)
      state.fore = v - 90 + 8;
    else if (v == 39)
      state.fore = -1;
    else if (v >= 40 && v <= 47)
      state.back = v - 40;
    else if (v >= 100 && v <= 107)
      state.back = v - 100 + 8;
    else if (v == 49)
      state.back = -1;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? state.fore : state.back) = p[i + 2];
      i += 2;
    }
  }
}

std::vector<int> sgr_numbers(const std::string& params) {
  std::vector<int> out{0};
  for (char c : params) {
    if (c == ';' || c == ':')
      out.push_back(0);
    else if (c >= '0' && c <= '9')
      out.back() = out.back() * 10 + (c - '0');
  }
  return out;
}

size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

char32_t utf8_decode(const std::string& s, size_t at, size_t n) {
  static constexpr unsigned char lead_bits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = static_cast<unsigned char>(s[at]) & lead_bits[n];
  for (size_t k = 1; k < n && at + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
  return cp;
}

// Reads one line of `tmux capture-pane -p -e` into cells, carrying the SGR state along.
std::vector<ShownCell> parse_row(const std::string& line, ShownCell& state) {
  std::vector<ShownCell> cells;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
      const size_t end = line.find_first_not_of("0123456789;:", i + 2);
      if (end == std::string::npos) break;
      if (line[end] == 'm') apply_sgr(state, sgr_numbers(line.substr(i + 2, end - i - 2)));
      i = end + 1;
      continue;
    }
    const size_t n = utf8_length(static_cast<unsigned char>(line[i]));
    ShownCell cell = state;
    cell.glyph = utf8_decode(line, i, n);
    cells.push_back(cell);
    i += n;
  }
  return cells;
}

using test::PaneSize;

// The probe running in a tmux server of its own, on a pane of 80 x 25 unless told otherwise. The
// pane's shell waits after the probe, so that the pane shows what the probe left as it left it (a
// dead pane would scroll up for tmux's notice).
class ProbeInTmux {
 public:
  explicit ProbeInTmux(const std::string& term, PaneSize size = {})
      : session_("env TERM=" + term + " '" VELMOR_HOST_TERMINAL_PROBE "' '" + report().string() + "'; sleep 60",
                 "probe", size) {}
  // Another program in the probe's place (the door), run in the report's directory; the pane's shell
  // then shows its exit status as "exit N".
  ProbeInTmux(PaneSize size, const std::string& command)
      : session_("cd '" + report_dir_.path.string() + "' && " + command + "; echo exit \\$?", "probe", size) {}

  fs::path report() const { return report_dir_.path / "report"; }
  std::vector<std::string> report_lines() const { return lines_of(read_file(report())); }

  std::string tmux(const std::string& args) const { return session_.tmux(args); }

  std::vector<std::vector<ShownCell>> screen() const {
    ShownCell state;
    std::vector<std::vector<ShownCell>> rows;
    for (const std::string& line : lines_of(tmux("capture-pane -p -e -N -t probe")))
      rows.push_back(parse_row(line, state));
    return rows;
  }

  // "x y visible", 0-based.
  std::string cursor() const { return tmux("display-message -p -t probe '#{cursor_x} #{cursor_y} #{cursor_flag}'"); }

  void resize(PaneSize size) const {
    tmux("resize-window -t probe -x " + std::to_string(size.cols) + " -y " + std::to_string(size.rows));
  }

  // The pane's lines as text from the start of its history, a line wrapped over rows joined again.
  std::vector<std::string> lines() const { return lines_of(tmux("capture-pane -p -J -S - -t probe")); }

  // The pane's rows as text, without trailing blanks.
  std::vector<std::string> rows_text() const {
    std::vector<std::string> out;
    for (const auto& row : screen()) {
      std::string text = text_of(row, row.size());
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    return out;
  }

  bool ready() const {
    const auto rows = screen();
    return rows.size() >= 25 && text_of(rows[24], 5) == "READY";
  }

  // Types one key and waits until the probe has reported the key it read.
  std::string press(const std::string& tmux_key) {
    const size_t before = report_lines().size();
    tmux("send-keys -t probe " + tmux_key);
    if (!eventually([&] { return report_lines().size() > before; })) return "(no key)";
    return report_lines()[before];
  }

  static std::string text_of(const std::vector<ShownCell>& row, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && i < row.size(); ++i) out.push_back(static_cast<char>(row[i].glyph));
    return out;
  }

 private:
  TempDir report_dir_;  // the probe's report of the keys it read
  test::TmuxSession session_;
};

using test::have_tmux;

struct TermCase {
  const char* term;
  bool bright_by_colour;  // 16 colours: bright foregrounds are colours 8-15, not bold
};
void PrintTo(const TermCase& c, std::ostream* os) { *os << "TERM=" << c.term; }

class HostTerminalOnTerm : public ::testing::TestWithParam<TermCase> {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_P(HostTerminalOnTerm, DrawsGlyphsColoursAndCursor) {
  ProbeInTmux probe(GetParam().term);
  ASSERT_TRUE(eventually([&] { return probe.ready(); }));
  const auto rows = probe.screen();
  struct Expected {
    char32_t glyph;
    int attr;
  };
  const Expected row2[] = {{U'█', 0x0E}, {U'░', 0x1F}, {U'↑', 0x0C}, {U'☺', 0x8A},
                           {U'A', 0x47}, {U'z', 0x02}, {U'═', 0x6B}, {U' ', 0x07}};
  ASSERT_GE(rows[1].size(), std::size(row2));
  for (size_t i = 0; i < std::size(row2); ++i) {
    EXPECT_EQ(rows[1][i].glyph, row2[i].glyph) << "column " << i + 1;
    EXPECT_EQ(pc_attribute(rows[1][i]), row2[i].attr) << "column " << i + 1;
  }
  const ShownCell& bright = rows[1][0];
  EXPECT_EQ(bright.bold, !GetParam().bright_by_colour);
  EXPECT_EQ(bright.fore >= 8, GetParam().bright_by_colour);
  EXPECT_EQ(ProbeInTmux::text_of(rows[0], 5), "PROBE");
  EXPECT_EQ(pc_attribute(rows[0][0]), 0x07);
  EXPECT_EQ(pc_attribute(rows[24][0]), 0x70);
  EXPECT_EQ(probe.cursor(), "19 9 1\n");
}

TEST_P(HostTerminalOnTerm, KeysArriveAsThePcDeliversThem) {
  ProbeInTmux probe(GetParam().term);
  ASSERT_TRUE(eventually([&] { return probe.ready(); }));
  struct KeyCase {
    const char* tmux_key;
    const char* reported;
  };
  const KeyCase keys[] = {
      {"a", "61"},       {"F1", "00 3b"},   {"F2", "00 3c"},    {"F3", "00 3d"},   {"F4", "00 3e"},  {"F5", "00 3f"},
      {"F6", "00 40"},   {"F7", "00 41"},   {"F8", "00 42"},    {"F9", "00 43"},   {"F10", "00 44"}, {"Up", "00 48"},
      {"Down", "00 50"}, {"Left", "00 4b"}, {"Right", "00 4d"}, {"Home", "00 47"}, {"M-x", "00 2d"}, {"M-X", "00 2d"},
      {"M-n", "00 31"},  {"M-N", "00 31"},  {"BSpace", "08"},   {"C-h", "08"},     {"Enter", "0d"},  {"Escape", "1b"},
      {"é", "82"},       {"M-q Z", "5a"},  // an Alt key the PC does not know gives nothing; the next key comes through
  };
  for (const auto& k : keys) EXPECT_EQ(probe.press(k.tmux_key), k.reported) << k.tmux_key;
}

TEST_P(HostTerminalOnTerm, RedrawsChangesAndHidesTheCursor) {
  ProbeInTmux probe(GetParam().term);
  ASSERT_TRUE(eventually([&] { return probe.ready(); }));
  ASSERT_EQ(probe.press("h"), "68");
  ASSERT_TRUE(eventually([&] { return probe.cursor() == "4 11 0\n"; })) << probe.cursor();
  const auto rows = probe.screen();
  EXPECT_EQ(rows[2][0].glyph, U'▓');
  EXPECT_EQ(pc_attribute(rows[2][0]), 0x09);
  EXPECT_EQ(rows[1][0].glyph, U'█');
}

TEST_P(HostTerminalOnTerm, TakesTheScreenBackAfterTheShell) {
  ProbeInTmux probe(GetParam().term);
  ASSERT_TRUE(eventually([&] { return probe.ready(); }));
  ASSERT_EQ(probe.press("s"), "73");
  ASSERT_TRUE(eventually([&] { return probe.ready(); }));
  const auto rows = probe.screen();
  EXPECT_EQ(ProbeInTmux::text_of(rows[0], 5), "PROBE");
  EXPECT_EQ(rows[1][0].glyph, U'█');
  EXPECT_EQ(probe.cursor(), "19 9 1\n");
}

// A terminal smaller than 80 x 25 gets one line saying so; once it is big enough, the whole screen.
TEST_P(HostTerminalOnTerm, TooSmallATerminalSaysWhatSizeIsNeededUntilItGrows) {
  ProbeInTmux probe(GetParam().term, {.cols = 80, .rows = 24});
  const std::string notice = "The local screen needs a terminal of 80 x 25; this one is 80 x 24.";
  ASSERT_TRUE(eventually([&] { return !probe.rows_text().empty() && probe.rows_text()[0] == notice; }))
      << probe.rows_text()[0];
  EXPECT_EQ(probe.rows_text().at(1), "");
  probe.resize({.cols = 70, .rows = 30});
  EXPECT_TRUE(eventually([&] { return probe.rows_text()[0] == notice.substr(0, 58) + "70 x 30."; }))
      << probe.rows_text()[0];
  probe.resize({.cols = 80, .rows = 25});
  ASSERT_TRUE(eventually([&] { return probe.ready(); })) << probe.rows_text()[0];
  const auto rows = probe.screen();
  EXPECT_EQ(ProbeInTmux::text_of(rows[0], 5), "PROBE");
  EXPECT_EQ(rows[1][0].glyph, U'█');
  EXPECT_EQ(probe.cursor(), "19 9 1\n");
}

// After the probe ends, its last screen stays in view where it was, top row included, with the
// cursor at the start of the line below the screen's cursor (row 10, column 20); a terminal narrower
// than 80 columns gets none of it.
TEST_P(HostTerminalOnTerm, LeavesTheLastScreenInViewWhereItWas) {
  ProbeInTmux probe(GetParam().term);
  ASSERT_TRUE(eventually([&] { return probe.ready(); }));
  probe.tmux("send-keys -t probe q");
  ASSERT_TRUE(eventually([&] { return probe.rows_text().at(0).starts_with("PROBE") && probe.cursor() == "0 10 1\n"; }))
      << probe.rows_text().at(0) << " / cursor " << probe.cursor();
  const auto rows = probe.screen();
  EXPECT_EQ(rows[1][0].glyph, U'█');
  EXPECT_EQ(pc_attribute(rows[1][0]), 0x0E);
  EXPECT_EQ(ProbeInTmux::text_of(rows[24], 5), "READY");
}

TEST_P(HostTerminalOnTerm, LeavesNoLastScreenOnATerminalNarrowerThan80Columns) {
  ProbeInTmux probe(GetParam().term);
  ASSERT_TRUE(eventually([&] { return probe.ready(); }));
  probe.resize({.cols = 60, .rows = 25});
  ASSERT_TRUE(eventually([&] { return probe.rows_text().at(0).starts_with("The local screen needs"); }));
  probe.tmux("send-keys -t probe q");
  ASSERT_TRUE(eventually([&] { return probe.rows_text().at(0).empty(); })) << probe.rows_text().at(0);
  for (const std::string& row : probe.rows_text()) EXPECT_EQ(row.find("PROBE"), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(Terms, HostTerminalOnTerm,
                         ::testing::Values(TermCase{"screen", false}, TermCase{"tmux-256color", true}),
                         [](const auto& p) {
                           return std::string(p.param.term) == "screen" ? "EightColours" : "SixteenColours";
                         });

TEST(HostTerminal, HeadlessWithoutATerminalOnStandardInput) {
  const fs::path report = fs::temp_directory_path() / ("velmor-headless-" + std::to_string(std::random_device{}()));
  const std::string command = "'" VELMOR_HOST_TERMINAL_PROBE "' '" + report.string() + "' </dev/null >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(read_file(report), "headless\n");
  fs::remove(report);
}

TEST(HostTerminal, HeadlessWhenTheTerminalTypeIsUnusable) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  for (const char* term : {"dumb", "velmor-no-such-terminal"}) {
    ProbeInTmux probe(term);
    EXPECT_TRUE(eventually([&] { return read_file(probe.report()) == "headless\n"; })) << term;
  }
}

// TERM unset, dumb or unknown: the door says why its local screen is off, and a LOCAL start, which
// nobody could see or answer, refuses to serve with exit status 1.
struct UnusableTerm {
  const char* name;
  const char* environment;  // the command that starts the door in it
  const char* why;
};
void PrintTo(const UnusableTerm& c, std::ostream* os) { *os << c.name; }

class DoorOnAnUnusableTerminal : public ::testing::TestWithParam<UnusableTerm> {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_P(DoorOnAnUnusableTerminal, ALocalStartSaysWhyAndRefuses) {
  const UnusableTerm& c = GetParam();
  ProbeInTmux door({}, std::string(c.environment) + " '" VELMOR_BIN_DIR "/door/velmor' velmor.cfg LOCAL");
  const auto shown = [&](const std::string& line) {
    const auto lines = door.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  ASSERT_TRUE(eventually([&] { return shown("exit 1"); })) << ::testing::PrintToString(door.lines());
  EXPECT_TRUE(shown(std::string("velmor: the local screen is off: ") + c.why));
  std::string screen;  // the rows run together, so that a line longer than the terminal reads whole
  for (const std::string& row : door.lines()) screen += row;
  const std::string refusal = std::string("velmor: a LOCAL session needs the local screen, which is off (") + c.why +
                              "): start it from an 80 x 25 terminal with TERM set, or with /FD where the BBS hands it "
                              "the caller: not serving";
  EXPECT_NE(screen.find(refusal), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(Terms, DoorOnAnUnusableTerminal,
                         ::testing::Values(UnusableTerm{"unset", "env -u TERM", "TERM is not set"},
                                           UnusableTerm{"dumb", "env TERM=dumb", "TERM=dumb cannot place the cursor"},
                                           UnusableTerm{"unknown", "env TERM=velmor-no-such-terminal",
                                                        "TERM=velmor-no-such-terminal is unknown here"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velmor
