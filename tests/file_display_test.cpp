/*
 * Runs the text file display on a fake platform and compares the exact bytes sent to the caller,
 * the cells of the local screen, the cursor and the fake clock. A test stores a file in a
 * temporary folder, queues the caller's keys with their times, and then calls the display, which
 * runs to its end before anything is checked, so the keys have to be queued first. Ordinary files
 * are expected line by line in pages, and files holding certain cursor sequences in one piece
 * without line ends.
 */
#include "kit/session/file_display.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/screen/status_lines.h"
#include "platform/fake_platform.h"
#include "support/kit_test.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

// Built by length, because the literal "\0" would convert to an empty string and the NUL would be
// lost from the expected bytes.
const std::string nul(1, '\0');
const std::string clearing = "\x1b[1;37;40m\x1b[2J";  // clear screen for an ANSI caller without colour

// Lines "line 1" to "line n", each ended by the given line end.
std::string numbered_lines(int n, const std::string& end = "\r\n") {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + end;
  return text;
}

// What the caller gets for lines first..last of numbered_lines.
std::string sent_lines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + nul + "\r\n";
  return text;
}

size_t count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  // The search goes on one character after the start of the last match, so overlapping matches
  // count too: "aa" is found twice in "aaa".
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// A remote ANSI caller without colour, the local display on, files in a directory of their own.
struct FileDisplayTest : test::RemoteCallerTest {
  TempDir dir;

  std::string file(const std::string& name, const std::string& contents) {
    dir.write(name, contents);
    return (dir.path / name).string();
  }
  // Drops the path that the display returns; tests of that path or of other options call
  // display_text_file themselves.
  void show(const std::string& name, bool pause = false) { display_text_file(kit, name, {.pause = pause}); }
};

TEST_F(FileDisplayTest, MissingFileSaysSoWithABellAndWaitsTwoSeconds) {
  const std::string name = "  " + (dir.path / "nothere.txt").string() + "  ";
  EXPECT_EQ(display_text_file(kit, name, {.pause = true}), (dir.path / "nothere.txt").string());  // trimmed
  EXPECT_EQ(os.sent, "\r\n\x1b[6;32fFile not found!\x1b[0m\a\r\n");
  // The PC timer ticks about 18.2 times a second, so 36 / 18.2 gives 1.978 seconds.
  EXPECT_EQ(os.clock_ms, 1978);                         // 36 ticks
  EXPECT_EQ(os.sent.find("Press"), std::string::npos);  // pause is not honoured
  // Screen columns count from 1 and string offsets from 0, so column 32 in the cursor sequence is
  // offset 31 here.
  EXPECT_EQ(row_text(6).substr(31, 15), "File not found!");
}

TEST_F(FileDisplayTest, EmptyFileShowsNothingThenTheContinuePrompt) {
  const std::string name = file("empty.txt", "");
  os.caller_sends(100, "\r");
  show(name, true);
  EXPECT_EQ(os.sent.substr(0, clearing.size()), clearing);
  EXPECT_EQ(count(os.sent, " Press ("), 1);
  EXPECT_EQ(count(os.sent, "to Exit"), 0);
  // The clock stands at the time of the key, so the prompt ended with it and nothing else waited.
  EXPECT_EQ(os.clock_ms, 100);
}

TEST_F(FileDisplayTest, OrdinaryLinesGoAsStoredWithNulAndCrLf) {
  const std::string name = file("plain.txt", "~not~ markup @here@\r\n\x1b[1;31mred\x1b[0m\r\n");
  show(name);
  EXPECT_EQ(os.sent, clearing + "~not~ markup @here@" + nul + "\r\n\x1b[1;31mred\x1b[0m" + nul + "\r\n");
  EXPECT_EQ(kit.screen.cursor_row, 3);
  EXPECT_EQ(kit.screen.cursor_col, 1);
  // The twentieth character has to be a blank: the NUL sent after the 19 characters of the line
  // leaves no mark in the cells.
  EXPECT_EQ(row_text(1).substr(0, 20), "~not~ markup @here@ ");
  EXPECT_EQ(row_text(2).substr(0, 4), "red ");
  // Bright white on black, as the clearing sequence set it: white 7 plus bright 8 on background 0.
  EXPECT_EQ(cell_at(os.screen(), 1, 1).attr, 0x0F);
}

TEST_F(FileDisplayTest, LinesEndedByLfAloneReadTheSameAsCrLf) {
  show(file("crlf.txt", numbered_lines(3)));
  const std::string with_crlf = os.sent;
  // Emptied so that the second display is compared alone and not as an addition to the first.
  os.sent.clear();
  show(file("lf.txt", numbered_lines(3, "\n")));
  EXPECT_EQ(os.sent, with_crlf);
  EXPECT_EQ(os.sent, clearing + sent_lines(1, 3));
}

TEST_F(FileDisplayTest, WithoutClearFirstOnlyHomesTheCursor) {
  const std::string name = file("a.txt", "a\r\n");
  display_text_file(kit, name, {.clear_first = false});
  EXPECT_EQ(os.sent, "\x1b[1;1f\x1b[0ma" + nul + "\r\n");
}

struct PageAnswer {
  std::string answer;
  bool cleared;  // the screen was cleared after the prompt
};

class TwentyOneLines : public FileDisplayTest, public ::testing::WithParamInterface<PageAnswer> {};

// Exactly 21 lines fill a page, so the page prompt comes although no line is left to show. Both
// cases of E leave the page standing; each other answer tried clears it.
TEST_P(TwentyOneLines, PromptAfterTheLastLineClearsUnlessE) {
  os.caller_sends(100, GetParam().answer);
  show(file("21.txt", numbered_lines(21)));
  const size_t prompt = os.sent.find("to Exit");
  ASSERT_NE(prompt, std::string::npos);
  EXPECT_EQ(os.sent.find(sent_lines(1, 21)), clearing.size());
  EXPECT_GT(prompt, os.sent.find(sent_lines(21, 21)));
  // One clearing comes before the first line in either case; the second is the one that follows
  // the answer.
  EXPECT_EQ(count(os.sent, clearing), GetParam().cleared ? 2u : 1u);
  EXPECT_EQ(count(os.sent, "to Exit"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, TwentyOneLines,
                         ::testing::Values(PageAnswer{"E", false}, PageAnswer{"e", false}, PageAnswer{"x", true},
                                           PageAnswer{"\r", true}, PageAnswer{" ", true}));

TEST_F(FileDisplayTest, LongFilesArePagedBy21Lines) {
  os.caller_sends(100, "\r");
  os.caller_sends(200, "n");
  os.caller_sends(300, "\r");  // the continue prompt at the end
  show(file("45.txt", numbered_lines(45)), true);
  const std::string pages = clearing + sent_lines(1, 21);
  EXPECT_EQ(os.sent.substr(0, pages.size()), pages);
  EXPECT_NE(os.sent.find(clearing + sent_lines(22, 42)), std::string::npos);
  EXPECT_NE(os.sent.find(clearing + sent_lines(43, 45)), std::string::npos);
  EXPECT_EQ(count(os.sent, "to Exit"), 2u);
  // Matching the colour reset right after the words tells the continue prompt from the two page
  // prompts, which would otherwise spoil the count.
  EXPECT_EQ(count(os.sent, "to Continue \x1b[0m"), 1u);
  EXPECT_EQ(kit.screen.cursor_row, 4);
  EXPECT_EQ(row_text(3).substr(0, 8), "line 45 ");
}

TEST_F(FileDisplayTest, AnswerEStopsTheDisplayButNotThePause) {
  os.caller_sends(100, "e");
  os.caller_sends(200, "\r");
  show(file("45.txt", numbered_lines(45)), true);
  EXPECT_EQ(os.sent.find("line 22"), std::string::npos);
  EXPECT_EQ(count(os.sent, "to Continue \x1b[0m"), 1u);
}

TEST_F(FileDisplayTest, AnsiScreenIsSentInOnePieceWithANulAtTheEnd) {
  // A save-cursor sequence in lower case on line 25 of 30: no paging, line ends removed.
  std::string contents = numbered_lines(24) + "\x1b[s" + "saved\r\n" + numbered_lines(5, "\n");
  // The mark lies beyond the first 21 lines, yet no page prompt may come, so the kind of file has
  // to be known before the first line goes out.
  show(file("screen.ans", contents));
  std::string joined;
  for (int i = 1; i <= 24; ++i) joined += "line " + std::to_string(i);
  joined += "\x1b[ssaved";
  for (int i = 1; i <= 5; ++i) joined += "line " + std::to_string(i);
  EXPECT_EQ(os.sent, clearing + joined + nul);
  // The row counts the file's 30 lines although no line end was sent.
  EXPECT_EQ(kit.screen.cursor_row, 30);
}

class AnsiMarks : public FileDisplayTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(AnsiMarks, MarkTheFileAsAnAnsiScreen) {
  show(file("m.ans", "top\r\nx" + GetParam() + "y\r\n"));
  EXPECT_EQ(os.sent, clearing + "topx" + GetParam() + "y" + nul);
  // Two lines leave row 2 here, where two lines of an ordinary file leave row 3.
  EXPECT_EQ(kit.screen.cursor_row, 2);
}

// In each mark the letter directly follows the bracket, with no number between. A and S are tried
// in both cases.
INSTANTIATE_TEST_SUITE_P(Sequences, AnsiMarks,
                         ::testing::Values("\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[S", "\x1b[s", "\x1b[a"));

// A number before the letter makes the difference: cursor up with a 2 is no mark, while cursor up
// without one is.
TEST_F(FileDisplayTest, OtherSequencesLeaveAnOrdinaryFile) {
  show(file("c.txt", "\x1b[2J\x1b[1;1H\x1b[2Ax\r\n"));
  EXPECT_EQ(os.sent, clearing + "\x1b[2J\x1b[1;1H\x1b[2Ax" + nul + "\r\n");
}

// Places in the file's own cursor sequences have to hold after the lines are joined: column 5 of
// row 3 is offset 4 of that row's text.
TEST_F(FileDisplayTest, AnsiScreenIsDrawnLocally) {
  show(file("s.ans", "\x1b[3;5Hhere\x1b[s\r\n\x1b[1;1Htop\r\n"));
  EXPECT_EQ(row_text(3).substr(4, 4), "here");
  EXPECT_EQ(row_text(1).substr(0, 3), "top");
}

TEST_F(FileDisplayTest, LocalSessionSendsNothingButShowsTheFile) {
  kit.session.local_session = true;
  show(file("l.txt", numbered_lines(3)));
  EXPECT_EQ(os.sent, "");
  EXPECT_EQ(row_text(1).substr(0, 7), "line 1 ");
  EXPECT_EQ(row_text(3).substr(0, 7), "line 3 ");
}

// The local screen's cells still take the file, so that a chat or shell can give the caller it back.
TEST_F(FileDisplayTest, LocalDisplayOffStillSendsEverythingAndKeepsTheCells) {
  kit.session.local_display = false;
  show(file("d.txt", numbered_lines(3)));
  EXPECT_EQ(os.sent, clearing + sent_lines(1, 3));
  EXPECT_EQ(row_text(1).substr(0, 7), "line 1 ");
  EXPECT_EQ(row_text(3).substr(0, 7), "line 3 ");
  // The row below the last line stays blank over all 80 columns.
  EXPECT_EQ(row_text(4), std::string(80, ' '));
}

}  // namespace
}  // namespace velmor
