#include "kit/screen/screen_save.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/fake_platform.h"

namespace velmor {
namespace {

// One output routine call as an ANSI caller receives it: ESC[row;colf, colour sequences, text, ESC[0m.
struct SentCall {
  int row = 0;
  int col = 0;
  std::string colours;
  std::string text;
};

// Reads the number at bytes[i] on, moving i past it; -1 when there is none.
int number_at(const std::string& bytes, size_t& i) {
  if (i >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[i]))) return -1;
  int n = 0;
  while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i]))) {
    n = n * 10 + (bytes[i] - '0');
    ++i;
  }
  return n;
}

// Splits what the caller received into output routine calls, skipping clearing and line ends.
std::vector<SentCall> sent_calls(const std::string& bytes) {
  std::vector<SentCall> calls;
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t i = at + 2;
    SentCall call;
    call.row = number_at(bytes, i);
    if (call.row < 0 || i >= bytes.size() || bytes[i++] != ';') continue;
    call.col = number_at(bytes, i);
    if (call.col < 0 || i >= bytes.size() || bytes[i++] != 'f') continue;
    while (bytes.compare(i, 2, "\x1b[") == 0 && bytes.compare(i, 4, "\x1b[0m") != 0) {
      const size_t end = bytes.find('m', i);
      call.colours += bytes.substr(i, end + 1 - i);
      i = end + 1;
    }
    const size_t reset = bytes.find("\x1b[0m", i);
    call.text = bytes.substr(i, reset - i);
    calls.push_back(call);
    at = reset;
  }
  return calls;
}

class ScreenSave : public ::testing::Test {
 protected:
  ScreenSave() {
    kit.session.ansi_flag = true;
    kit.session.colour_flag = true;
  }
  void fill(uint8_t ch, uint8_t attr) {
    for (int r = 1; r <= ScreenModel::rows; ++r)
      for (int c = 1; c <= ScreenModel::cols; ++c) screen_put(fake.screen(), r, c, ch, attr);
  }
  std::vector<SentCall> save_and_redraw() {
    SavedScreen saved{};
    save_screen(kit, saved);
    fake.sent.clear();
    redraw_screen(kit, saved);
    return sent_calls(fake.sent);
  }

  FakePlatform fake;
  Kit kit{fake};
};

TEST(ScreenSaveParser, ReadsPositionColoursAndText) {
  const auto calls = sent_calls("\x1b[1;37;40m\x1b[2J\x1b[3;12f\x1b[0;31;40mab\x1b[0m\r\n\x1b[4;1f\x1b[0m");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].row, 3);
  EXPECT_EQ(calls[0].col, 12);
  EXPECT_EQ(calls[0].colours, "\x1b[0;31;40m");
  EXPECT_EQ(calls[0].text, "ab");
  EXPECT_EQ(calls[1].text, "");
}

TEST_F(ScreenSave, CellsHoldCharacterLowAndAttributeHigh) {
  screen_put(fake.screen(), 1, 1, 'A', 0x1E);
  screen_put(fake.screen(), 25, 80, 0xDB, 0xCF);
  SavedScreen saved{};
  save_screen(kit, saved);
  EXPECT_EQ(saved[0], 0x1E41);
  EXPECT_EQ(saved[1999], 0xCFDB);
  EXPECT_EQ(saved[1], 0x0720);
}

TEST_F(ScreenSave, OneColourScreenIsTwentyThreeCallsOfEighty) {
  fill('A', 0x1E);
  const auto calls = save_and_redraw();
  ASSERT_EQ(calls.size(), 23u);
  for (int r = 1; r <= 23; ++r) {
    const SentCall& call = calls[r - 1];
    EXPECT_EQ(call.row, r);
    EXPECT_EQ(call.col, 1);
    EXPECT_EQ(call.colours, "\x1b[1;33;44m");
    EXPECT_EQ(call.text, std::string(80, 'A'));
  }
  EXPECT_EQ(kit.screen.cursor_row, 23);
}

// The comparison colour starts with the first cell's foreground of 16 or more, so the first cell
// differs from it: an empty run goes first and the first cell goes alone.
TEST_F(ScreenSave, BlinkingFirstCellAddsAnEmptyCall) {
  fill('A', 0x9E);
  const auto calls = save_and_redraw();
  ASSERT_EQ(calls.size(), 25u);
  EXPECT_EQ(calls[0].text, "");
  EXPECT_EQ(calls[0].colours, "\x1b[1;37;44m");  // foreground 30 is no colour: white
  EXPECT_EQ(calls[1].text, "A");
  EXPECT_EQ(calls[1].colours, "\x1b[1;33;44m\x1b[5;33;44m");
  EXPECT_EQ(calls[2].col, 2);
  EXPECT_EQ(calls[2].text, std::string(79, 'A'));
  for (size_t i = 3; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].row, static_cast<int>(i) - 1);
    EXPECT_EQ(calls[i].text, std::string(80, 'A'));
    EXPECT_EQ(calls[i].colours, "\x1b[1;33;44m\x1b[5;33;44m");
  }
}

TEST_F(ScreenSave, CharacterZeroKeepsItsBlinkingAttribute) {
  fill(' ', 0x07);
  screen_put(fake.screen(), 1, 5, 0, 0x84);
  screen_put(fake.screen(), 1, 10, 0, 0xCF);
  const auto calls = save_and_redraw();
  std::vector<SentCall> zeros;
  for (const SentCall& call : calls)
    if (call.text == std::string(1, '\0')) zeros.push_back(call);
  ASSERT_EQ(zeros.size(), 2u);
  EXPECT_EQ(zeros[0].col, 5);
  EXPECT_EQ(zeros[0].colours, "\x1b[5;31;40m");
  EXPECT_EQ(zeros[1].col, 10);
  EXPECT_EQ(zeros[1].colours, "\x1b[1;37;41m\x1b[5;37;41m");
}

TEST_F(ScreenSave, StatusRowsAreNotSent) {
  fill('A', 0x07);
  screen_put_text(fake.screen(), 24, 1, "STATUS", 0x70);
  screen_put_text(fake.screen(), 25, 1, "STATUS", 0x70);
  save_and_redraw();
  EXPECT_EQ(fake.sent.find("STATUS"), std::string::npos);
}

TEST_F(ScreenSave, PlainCallerGetsTheRowsWithLineEnds) {
  kit.session.ansi_flag = false;
  fill('A', 0x1E);
  save_and_redraw();
  std::string expected = "\f";
  for (int r = 1; r <= 22; ++r) expected += std::string(80, 'A') + "\r\n";
  expected += std::string(80, 'A');
  EXPECT_EQ(fake.sent, expected);
}

// Colours dark and bright, blinking and not, in runs of different lengths. Blink comes only with
// bright colours here: the dark blink sequence does not reset the console colour, which the output
// routine leaves at bright white, so the local console shows dark blinking cells bold.
TEST_F(ScreenSave, RedrawShowsTheSavedRowsLocallyAgain) {
  for (int r = 1; r <= ScreenModel::rows; ++r)
    for (int c = 1; c <= ScreenModel::cols; ++c) {
      const int fore = (c / 5 + r) % 16;
      const int back = (c / 7 + 2 * r) % 8;
      const int blink = (c / 11 + r) % 3 == 0 ? 0x80 : 0;
      screen_put(fake.screen(), r, c, static_cast<uint8_t>('!' + (r * 7 + c) % 90),
                 static_cast<uint8_t>(blink | back << 4 | fore));
    }
  kit.session.local_display = true;
  kit.session.local_session = true;
  SavedScreen saved{};
  save_screen(kit, saved);
  screen_fill_rows(fake.screen(), 1, 25, 0x07);
  redraw_screen(kit, saved);
  for (int r = 1; r <= 23; ++r)
    for (int c = 1; c <= ScreenModel::cols; ++c) {
      const uint16_t cell = saved[(r - 1) * 80 + (c - 1)];
      const Cell& shown = cell_at(fake.screen(), r, c);
      ASSERT_EQ(shown.ch, cell & 0xFF) << "row " << r << " col " << c;
      ASSERT_EQ(shown.attr, cell >> 8) << "row " << r << " col " << c;
    }
  EXPECT_TRUE(fake.sent.empty());
}

}  // namespace
}  // namespace velmor
