#include "kit/session/terminal_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pure/exit_and_failure.h"
#include "platform/tick_delay.h"
#include "support/kit_session.h"

namespace velmor {
namespace {

const std::string request = "\x1b[6n";

// A remote DOOR.SYS caller whose drop file says nothing about ANSI. These are the tests of the ANSI
// query: the character set is fixed, so that no probe follows an answer.
struct TerminalDetectionLine : ::testing::Test {
  void SetUp() override {
    k.os.environment["VELMOR_CHARSET"] = "cp437";
    k.write_door_sys_setup();
    ASSERT_TRUE(k.start());
    ASSERT_FALSE(k.kit.session.ansi_flag);
  }
  // What is left on the line, read the way the input loop reads it.
  std::string left_on_line() {
    std::string got;
    while (k.os.line().data_waiting()) got += static_cast<char>(k.os.line().read_char());
    return got;
  }
  test::KitOnDriveC k;
};

// Detection ends as soon as the answer is complete, not when the try's 2 seconds are over.
TEST_F(TerminalDetectionLine, AnsweringTerminalIsAnsiAfterOneTry) {
  k.os.caller_sends(300, "\x1b[12;40R");
  terminal_detection(k.kit);
  EXPECT_TRUE(k.kit.session.ansi_flag);
  EXPECT_EQ(k.os.sent, request);
  EXPECT_EQ(k.os.clock_ms, 300);
  EXPECT_EQ(left_on_line(), "");
}

// How answers arrive, and when detection is over: never before the last byte of an answer it can
// expect, never later than the tries' limits, and with nothing of any answer left on the line.
struct ArrivalCase {
  const char* name;
  std::vector<std::pair<int64_t, std::string>> arrivals;
  int64_t done_at;
  std::string sent;
};

class TerminalDetectionArrivals : public TerminalDetectionLine, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(TerminalDetectionArrivals, TheWholeAnswerIsTakenAndNoMore) {
  const ArrivalCase& c = GetParam();
  for (const auto& [at, bytes] : c.arrivals) k.os.caller_sends(at, bytes);
  terminal_detection(k.kit);
  EXPECT_TRUE(k.kit.session.ansi_flag);
  EXPECT_EQ(k.os.clock_ms, c.done_at);
  EXPECT_EQ(k.os.sent, c.sent);
  k.os.advance(10 * delay_ms(2));
  EXPECT_EQ(left_on_line(), "");
}

const int64_t try_ms = delay_ms(2);

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalDetectionArrivals,
    ::testing::Values(
        ArrivalCase{"at_once", {{40, "\x1b[24;80R"}}, 40, request},
        ArrivalCase{"in_pieces", {{40, "\x1b"}, {90, "[2"}, {150, "4;8"}, {400, "0R"}}, 400, request},
        ArrivalCase{"byte_by_byte", {{10, "\x1b"}, {20, "["}, {30, "1"}, {40, ";"}, {50, "1"}, {60, "R"}}, 60, request},
        // Both requests are out when the first answer comes: the second answer is waited for too.
        ArrivalCase{"late_to_the_first_request",
                    {{try_ms + 300, "\x1b[1;1R"}, {try_ms + 350, "\x1b[1;1R"}},
                    try_ms + 350,
                    request + request},
        ArrivalCase{"late_and_in_pieces",
                    {{try_ms + 300, "\x1b[1;"}, {try_ms + 320, "1R\x1b"}, {try_ms + 330, "[1;1R"}},
                    try_ms + 330,
                    request + request},
        // A "[" whose answer never ends: the try's limit ends the wait, and the rest is purged.
        ArrivalCase{"answer_that_never_ends", {{40, "\x1b[24;"}}, try_ms, request}),
    [](const ::testing::TestParamInfo<ArrivalCase>& i) { return std::string(i.param.name); });

// A key the sysop presses meanwhile is left for the input routine: it neither ends a try early nor
// makes the wait spin.
TEST_F(TerminalDetectionLine, ASysopKeyNeitherEndsNorSpinsTheWait) {
  k.os.sysop_presses(100, Key::character('x'));
  terminal_detection(k.kit);
  EXPECT_FALSE(k.kit.session.ansi_flag);
  EXPECT_EQ(k.os.clock_ms, 2 * try_ms);
  EXPECT_EQ(k.os.local_read_key(), Key::character('x'));
}

TEST_F(TerminalDetectionLine, SilentTerminalIsAskedTwiceAndKeepsTheDropFileSetting) {
  terminal_detection(k.kit);
  EXPECT_FALSE(k.kit.session.ansi_flag);
  EXPECT_EQ(k.os.sent, request + request);
  EXPECT_EQ(k.os.clock_ms, 2 * delay_ms(2));
}

TEST_F(TerminalDetectionLine, DropFileAnsiStaysWhenNothingAnswers) {
  k.kit.session.ansi_flag = true;
  terminal_detection(k.kit);
  EXPECT_TRUE(k.kit.session.ansi_flag);
  EXPECT_EQ(k.os.sent, request + request);
}

TEST_F(TerminalDetectionLine, AnswerToTheSecondTryCounts) {
  k.os.caller_sends(delay_ms(2) + 500, "\x1b[1;1R");
  terminal_detection(k.kit);
  EXPECT_TRUE(k.kit.session.ansi_flag);
  EXPECT_EQ(k.os.sent, request + request);
  EXPECT_EQ(k.os.clock_ms, 2 * delay_ms(2));
}

TEST_F(TerminalDetectionLine, LateAnswerStaysForTheNextInput) {
  k.os.caller_sends(2 * delay_ms(2) + 100, "\x1b[1;1R");
  terminal_detection(k.kit);
  EXPECT_FALSE(k.kit.session.ansi_flag);
  k.os.advance(200);
  EXPECT_EQ(left_on_line(), "\x1b[1;1R");
}

// Whatever waited on the line before the request is thrown away, "[" or not.
TEST_F(TerminalDetectionLine, WhatCameBeforeTheRequestIsPurged) {
  k.os.caller_sends(0, "[[[");
  terminal_detection(k.kit);
  EXPECT_FALSE(k.kit.session.ansi_flag);
}

struct AnswerCase {
  const char* name;
  std::string answer;
  bool ansi;
};

class TerminalDetectionAnswers : public TerminalDetectionLine, public ::testing::WithParamInterface<AnswerCase> {};

// Each received character is looked at alone: only "[" counts.
TEST_P(TerminalDetectionAnswers, OnlyTheBracketCounts) {
  const AnswerCase& c = GetParam();
  k.os.caller_sends(100, c.answer);
  terminal_detection(k.kit);
  EXPECT_EQ(k.kit.session.ansi_flag, c.ansi);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalDetectionAnswers,
                         ::testing::Values(AnswerCase{"full_answer", "\x1b[24;80R", true},
                                           AnswerCase{"bracket_alone", "[", true},
                                           AnswerCase{"bracket_after_noise", "xyz[", true},
                                           AnswerCase{"no_bracket", "\x1b" "24;80R", false},
                                           AnswerCase{"other_brackets", "]{}()", false},
                                           AnswerCase{"typed_letters", "hello", false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& i) { return std::string(i.param.name); });

TEST_F(TerminalDetectionLine, HangUpDuringTheRequestEndsTheSession) {
  k.os.caller_hangs_up(0);
  EXPECT_THROW(terminal_detection(k.kit), ProgramExit);
  EXPECT_TRUE(k.os.showed("Carrier lost ..."));
  EXPECT_FALSE(k.os.line_is_open);
  EXPECT_EQ(k.os.clock_ms, 0);  // no wait for an answer from a dead line
}

TEST(TerminalDetection, LocalSessionIsAnsiAndSendsNothing) {
  test::KitOnDriveC k;
  k.write_door_sys_setup({{1, "COM0:"}});
  ASSERT_TRUE(k.start());
  terminal_detection(k.kit);
  EXPECT_TRUE(k.kit.session.ansi_flag);
  EXPECT_EQ(k.os.sent, "");
  EXPECT_EQ(k.os.clock_ms, 0);
}

}  // namespace
}  // namespace velmor
