// Damaged and hostile input: every byte parser meets random bytes (from a fixed seed, so a failure
// can be replayed) and must end in its documented failure or not fail at all, never crash.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kit/dropfiles/callinfo_bbs.h"
#include "kit/dropfiles/door_sys.h"
#include "kit/dropfiles/dorinfo_def.h"
#include "kit/dropfiles/gtuser_bbs.h"
#include "kit/dropfiles/pcboard_records.h"
#include "kit/dropfiles/sfdoors_dat.h"
#include "kit/dropfiles/tribbs_sys.h"
#include "kit/dropfiles/userinfo_dat.h"
#include "kit/screen/output.h"
#include "kit/text/number_conversion.h"
#include "platform/fake_platform.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"
#include "pure/screen_model.h"

namespace velmor {
namespace {

// Random text drawn mostly from the characters the parsers look for.
std::string noise(std::mt19937& rng, size_t max_length) {
  static const std::string interesting = "\x1b[;0123456789ABCDfHJKmsu~`@^|{}*%-+.eE :/\\\r\n\x1a\x00 ";
  std::uniform_int_distribution<size_t> length(0, max_length);
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<size_t> which(0, interesting.size() - 1);
  std::uniform_int_distribution<int> any(0, 255);
  std::string out(length(rng), ' ');
  for (char& c : out) c = pick(rng) == 0 ? static_cast<char>(any(rng)) : interesting[which(rng)];
  return out;
}

TEST(Robustness, TheScreenModelKeepsItsCursorOnTheScreen) {
  std::mt19937 rng(1995);
  for (int round = 0; round < 2000; ++round) {
    ScreenModel s;
    screen_set_window(s, 1, 23);
    screen_write(s, noise(rng, 300));
    ASSERT_GE(s.row, 1);
    ASSERT_LE(s.row, ScreenModel::rows);
    ASSERT_GE(s.col, 1);
    ASSERT_LE(s.col, ScreenModel::cols);
  }
}

TEST(Robustness, TheOutputRoutineTakesAnyTextAndColour) {
  std::mt19937 rng(1221);
  std::uniform_int_distribution<int> number(-40, 40);
  FakePlatform os;
  Kit kit(os);
  kit.session.local_display = true;
  for (int round = 0; round < 2000; ++round) {
    kit.session.ansi_flag = round % 2 != 0;
    kit.session.colour_flag = round % 3 != 0;
    std::string text = noise(rng, 200);
    const auto fore = static_cast<PcColour>(number(rng)), back = static_cast<PcColour>(number(rng));
    const auto row = static_cast<int16_t>(number(rng)), col = static_cast<int16_t>(number(rng));
    output(kit, text,
           {.fore = fore,
            .back = back,
            .blink = round % 5 == 0,
            .row = row,
            .col = col,
            .newline = round % 7 == 0,
            .centre = round % 4 == 0,
            .markup = true});
    ASSERT_GE(kit.screen.cursor_row, 1);
    ASSERT_LE(kit.screen.cursor_row, 23);
    ASSERT_GE(kit.screen.cursor_col, 1);
    ASSERT_LE(kit.screen.cursor_col, 80);
    os.sent.clear();
  }
}

// A parser either takes the input or reports the kit's failure; nothing else may come out of it.
template <class Parse>
void expect_only_documented_failures(Parse&& parse) {
  try {
    parse();
  } catch (const RunTimeFailure& failure) {
    EXPECT_GT(failure.number, 0);
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.code, 0);  // a blank connect speed ends the program at once
  }
}

TEST(Robustness, DropFileParsersTakeDamagedFiles) {
  std::mt19937 rng(52);
  for (int round = 0; round < 1000; ++round) {
    SessionRecord s;
    const DropKind pcboard_kind = round % 2 == 0 ? DropKind::pcboard_sys : DropKind::users_sys;
    expect_only_documented_failures([&] { parse_door_sys(s, split_lines(noise(rng, 600)), LocalTime{}); });
    expect_only_documented_failures([&] { take_pcboard_sys(s, noise(rng, 140), pcboard_kind); });
    expect_only_documented_failures([&] { take_users_record(s, noise(rng, 420), pcboard_kind); });
    expect_only_documented_failures([&] { take_users_sys(s, noise(rng, 300)); });
    std::vector<std::string> dat(static_cast<size_t>(110 + round % 20));
    for (auto& line : dat) line = noise(rng, 20);
    expect_only_documented_failures([&] { take_pcboard_dat(s, dat, 55); });
  }
}

// The text drop files: any lines are read (a damaged GTUSER.BBS line is error 5, a minutes value or
// level past its field error 6) and whatever was read is written back.
TEST(Robustness, TheTextDropFileParsersTakeAnyLines) {
  std::mt19937 rng(1221);
  for (int round = 0; round < 1000; ++round) {
    const std::vector<std::string> lines = split_lines(noise(rng, 900));
    const LocalTime now{1995, 12, 21, round % 24, round % 60, 0, 0};
    SessionRecord s;
    s.drop_file_path = noise(rng, 20);
    expect_only_documented_failures([&] { parse_callinfo_bbs(s, lines, now); });
    (void)callinfo_bbs_text(s);
    expect_only_documented_failures([&] { parse_dorinfo_def(s, lines, now); });
    (void)dorinfo_def_text(s);
    expect_only_documented_failures([&] { parse_sfdoors_dat(s, lines, now); });
    (void)sfdoors_dat_text(s);
    expect_only_documented_failures([&] { parse_userinfo_dat(s, lines); });
    (void)userinfo_dat_text(s);
    expect_only_documented_failures([&] { parse_tribbs_sys(s, lines, now); });
    (void)tribbs_sys_text(s);
    expect_only_documented_failures([&] { parse_gtuser_bbs(s, lines, now); });
  }
}

TEST(Robustness, NumbersOfAnyLengthReadWithoutFault) {
  std::mt19937 rng(7);
  for (int round = 0; round < 5000; ++round) {
    const std::string text = noise(rng, 400);
    (void)leading_number(text);
    (void)leading_number_with_exponent(text);
    expect_only_documented_failures([&] { (void)int16_value(text, 1); });
    expect_only_documented_failures([&] { (void)int32_value(text, 1); });
  }
  EXPECT_THROW(int16_value(std::string(5000, '9'), 1), RunTimeFailure);
}

}  // namespace
}  // namespace velmor
