#include "kit/session/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/screen/status_lines.h"
#include "platform/fake_platform.h"
#include "support/kit_test.h"

namespace velmor {
namespace {

const std::string ansi_continue =
    "\x1b[23;26f\x1b[1;31;40m Press (\x1b[0m\x1b[1;37;40m\x1b[5;37;40mENTER\x1b[0m\x1b[1;31;40m) to Continue \x1b[0m";
const std::string ansi_continue_or_exit =
    "\x1b[23;19f\x1b[1;31;40m Press (\x1b[0m\x1b[1;37;40m\x1b[5;37;40mENTER\x1b[0m\x1b[1;31;40m) to Continue or "
    "(\x1b[0m\x1b[1;37;40m\x1b[5;37;40mE\x1b[0m\x1b[1;31;40m) to Exit \x1b[0m";
// Clear to end of line at row 23, column 1: the caller's cursor placed there, the erase, the cursor again.
const std::string clear_row_23 = "\x1b[23;1f\x1b[0;30;40m\x1b[0m\x1b[1;37;40m\x1b[0K\x1b[23;1f\x1b[0;30;40m\x1b[0m";

// A remote ANSI colour caller, the local display on, the kit's cursor at row 10, column 5.
struct PromptsTest : test::RemoteCallerTest {
  PromptsTest() {
    kit.session.colour_flag = true;
    at(10, 5);
  }
  void use_plain_caller() {
    kit.session.ansi_flag = false;
    kit.session.colour_flag = false;
  }
};

TEST_F(PromptsTest, AnsiContinuePromptIsCentredOnRow23AndPutsTheCursorBack) {
  os.caller_sends(100, "abc\r");
  continue_prompt(kit);
  // After the prompt the input routine places the caller's cursor after it, in its colour 11.
  EXPECT_EQ(os.sent, clear_row_23 + ansi_continue + "\x1b[23;53f\x1b[1;36;40m\x1b[0m" + clear_row_23);
  EXPECT_EQ(screen_row_text(os.screen(), 23), std::string(80, ' '));
  expect_cursor(10, 5);
}

TEST_F(PromptsTest, AnsiContinuePromptShowsEnterBlinkingWhiteLocally) {
  os.caller_sends(100, "\r");
  bool checked = false;
  os.on_send = [&](FakePlatform& p) {
    if (checked || !p.sent.ends_with(ansi_continue)) return;
    checked = true;
    const ScreenModel& s = p.screen();
    EXPECT_EQ(screen_row_text(s, 23).substr(25, 27), " Press (ENTER) to Continue ");
    EXPECT_EQ(cell_at(s, 23, 26).attr, 0x0C);  // light red
    EXPECT_EQ(cell_at(s, 23, 34).attr, 0x8F);  // E of ENTER: white, blinking
    EXPECT_EQ(cell_at(s, 23, 39).attr, 0x0C);
  };
  continue_prompt(kit);
  EXPECT_TRUE(checked);
}

TEST_F(PromptsTest, ContinuePromptOnRow23FirstFreesTheRow) {
  at(23, 40);
  os.caller_sends(100, "\r");
  continue_prompt(kit);
  EXPECT_EQ(os.sent.substr(0, 14), "\x1b[99B\r\n\x1b[23;1f");  // the new line that scrolls the caller once
  expect_cursor(23, 1);
}

TEST_F(PromptsTest, PlainContinuePromptStartsOnANewLineIndentedBy27) {
  use_plain_caller();
  os.caller_sends(100, "x\r");
  continue_prompt(kit);
  EXPECT_EQ(os.sent, "\r\n" + std::string(27, ' ') + " Press (ENTER) to Continue ");
  expect_cursor(11, 55);
}

TEST_F(PromptsTest, PlainContinuePromptOnRow23NeedsOneNewLineOnly) {
  use_plain_caller();
  at(23, 40);
  os.caller_sends(100, "\r");
  continue_prompt(kit);
  EXPECT_EQ(os.sent, "\r\n\r\n" + std::string(27, ' ') + " Press (ENTER) to Continue ");
}

TEST_F(PromptsTest, ContinuePromptWaitsForEnterAndShowsNothingTyped) {
  use_plain_caller();
  os.caller_sends(100, "yes");
  os.caller_sends(5000, "\r");
  EXPECT_EQ(continue_prompt(kit).text, "yes");
  EXPECT_EQ(os.clock_ms, 5000);
  EXPECT_EQ(os.sent.find("yes"), std::string::npos);
}

TEST_F(PromptsTest, AnsiContinueOrExitPromptTakesOneKey) {
  os.caller_sends(100, "e");
  os.caller_sends(200, "more");
  EXPECT_EQ(continue_or_exit_prompt(kit).text, "e");
  EXPECT_EQ(os.sent, clear_row_23 + ansi_continue_or_exit + "\x1b[23;61f\x1b[1;36;40m\x1b[0m" + clear_row_23);
  EXPECT_EQ(os.clock_ms, 100);
  // The cursor is the one remembered after clearing row 23, which placed it there.
  expect_cursor(23, 1);
}

TEST_F(PromptsTest, ContinueOrExitPromptInALocalSessionPutsTheCursorBack) {
  kit.session.local_session = true;
  os.sysop_presses(100, Key::character('x'));
  EXPECT_EQ(continue_or_exit_prompt(kit).text, "x");
  EXPECT_EQ(os.sent, "");
  EXPECT_EQ(screen_row_text(os.screen(), 23), std::string(80, ' '));
  expect_cursor(10, 5);
}

TEST_F(PromptsTest, ContinueOrExitEnterGivesAnEmptyAnswer) {
  os.caller_sends(100, "\r");
  EXPECT_EQ(continue_or_exit_prompt(kit).text, "");
}

// Clearing row 23 sends a plain-text caller no escape sequence.
TEST_F(PromptsTest, PlainContinueOrExitPromptIsIndentedBy20AfterClearingRow23) {
  use_plain_caller();
  os.caller_sends(100, "E");
  EXPECT_EQ(continue_or_exit_prompt(kit).text, "E");
  EXPECT_EQ(os.sent, std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit\r\n\r\n");
}

}  // namespace
}  // namespace velmor
