#include "kit/session/terminal_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/tick_delay.h"
#include "pure/exit_and_failure.h"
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
                                           AnswerCase{"no_bracket",
                                                      "\x1b"
                                                      "24;80R",
                                                      false},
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

// The character-set probe after a whole cursor report, as the caller's terminal answers it: it is
// sent once, its answer read within one try's limit, its cells blanked and the cursor put back where
// the first report placed it, and nothing of either answer is left for the input.
const std::string probe = "\r\xC3\xA4" + request;
const std::string probe_erased_at_12_40 = "\r  \x1b[12;40f";

struct ProbeCase {
  const char* name;
  std::vector<std::pair<int64_t, std::string>> answers;  // after the first report at 100 ms
  Charset charset;
  int64_t done_at;
};

struct CharsetProbe : TerminalDetectionLine {
  void SetUp() override {
    TerminalDetectionLine::SetUp();
    k.os.environment.erase("VELMOR_CHARSET");
  }
};

class CharsetProbeAnswers : public CharsetProbe, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(CharsetProbeAnswers, OneColumnFurtherIsUtf8) {
  const ProbeCase& c = GetParam();
  k.os.caller_sends(100, "\x1b[12;40R");
  for (const auto& [at, bytes] : c.answers) k.os.caller_sends(at, bytes);
  terminal_detection(k.kit);
  EXPECT_TRUE(k.kit.session.ansi_flag);
  EXPECT_EQ(k.kit.stream.charset, c.charset);
  EXPECT_EQ(k.os.sent, request + probe + probe_erased_at_12_40);
  EXPECT_EQ(k.os.clock_ms, c.done_at);
  k.os.advance(10 * try_ms);
  EXPECT_EQ(left_on_line(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharsetProbeAnswers,
    ::testing::Values(ProbeCase{"one_column_utf8", {{150, "\x1b[12;2R"}}, Charset::utf8, 150},
                      ProbeCase{"two_columns_cp437", {{150, "\x1b[12;3R"}}, Charset::cp437, 150},
                      ProbeCase{"in_pieces", {{150, "\x1b[1"}, {400, "2;2"}, {900, "R"}}, Charset::utf8, 900},
                      ProbeCase{"no_move_at_all", {{150, "\x1b[12;1R"}}, Charset::cp437, 150},
                      ProbeCase{"garbled", {{150, "\x1b[12;xR"}}, Charset::cp437, 150},
                      // No answer: the probe waits one try's limit, like each request, and no longer.
                      ProbeCase{"no_answer", {}, Charset::cp437, 100 + try_ms}),
    [](const ::testing::TestParamInfo<ProbeCase>& i) { return std::string(i.param.name); });

// An answer after the probe's limit is too late to count, and stays for the input, as a late answer
// to the requests does.
TEST_F(CharsetProbe, LateAnswerIsCp437AndStaysForTheNextInput) {
  k.os.caller_sends(100, "\x1b[12;40R");
  k.os.caller_sends(100 + try_ms + 50, "\x1b[12;2R");
  terminal_detection(k.kit);
  EXPECT_EQ(k.kit.stream.charset, Charset::cp437);
  EXPECT_EQ(k.os.clock_ms, 100 + try_ms);
  k.os.advance(100);
  EXPECT_EQ(left_on_line(), "\x1b[12;2R");
}

// Only a whole report is probed: a silent terminal, or one whose answer has a "[" but no place,
// is asked nothing more and waits no longer than before.
TEST_F(CharsetProbe, NoWholeReportNoProbe) {
  const struct {
    const char* name;
    std::vector<std::pair<int64_t, std::string>> arrivals;
    bool ansi;
    std::string sent;
    int64_t done_at;
  } cases[] = {
      {"silent", {}, false, request + request, 2 * try_ms},
      {"bracket_alone", {{100, "["}}, true, request, try_ms},
      {"no_column", {{100, "\x1b[12R"}}, true, request, 100},
  };
  for (const auto& c : cases) {
    test::KitOnDriveC fresh;
    fresh.write_door_sys_setup();
    ASSERT_TRUE(fresh.start());
    for (const auto& [at, bytes] : c.arrivals) fresh.os.caller_sends(at, bytes);
    terminal_detection(fresh.kit);
    EXPECT_EQ(fresh.kit.session.ansi_flag, c.ansi) << c.name;
    EXPECT_EQ(fresh.kit.stream.charset, Charset::cp437) << c.name;
    EXPECT_EQ(fresh.os.sent, c.sent) << c.name;
    EXPECT_EQ(fresh.os.clock_ms, c.done_at) << c.name;
  }
}

// VELMOR_CHARSET fixes the choice for every caller, answering or not, and the probe is not sent;
// auto, empty and an unknown word leave it to the probe.
TEST_F(CharsetProbe, TheSysopsSettingFixesTheChoice) {
  const struct {
    const char* value;
    bool answers;
    Charset charset;
    bool probed;
  } cases[] = {
      {"utf8", true, Charset::utf8, false},   {"UTF8", false, Charset::utf8, false},
      {"cp437", true, Charset::cp437, false}, {" Cp437 ", true, Charset::cp437, false},
      {"auto", true, Charset::utf8, true},    {"", true, Charset::utf8, true},
      {"latin1", true, Charset::utf8, true},  {"auto", false, Charset::cp437, false},
  };
  for (const auto& c : cases) {
    test::KitOnDriveC fresh;
    fresh.os.environment["VELMOR_CHARSET"] = c.value;
    fresh.write_door_sys_setup();
    ASSERT_TRUE(fresh.start());
    if (c.answers) {
      fresh.os.caller_sends(100, "\x1b[12;40R");
      fresh.os.caller_sends(150, "\x1b[12;2R");
    }
    terminal_detection(fresh.kit);
    EXPECT_EQ(fresh.kit.stream.charset, c.charset) << c.value << " " << c.answers;
    EXPECT_EQ(fresh.os.sent.find(probe) != std::string::npos, c.probed) << c.value << " " << c.answers;
  }
}

TEST(CharsetChoice, TheWordsOfVelmorCharset) {
  EXPECT_EQ(charset_choice(std::nullopt), CharsetChoice::automatic);
  EXPECT_EQ(charset_choice("Auto"), CharsetChoice::automatic);
  EXPECT_EQ(charset_choice("cp437"), CharsetChoice::cp437);
  EXPECT_EQ(charset_choice("utf8"), CharsetChoice::utf8);
  EXPECT_EQ(charset_choice("utf-8"), CharsetChoice::not_understood);
}

TEST_F(CharsetProbe, HangUpDuringTheProbeEndsTheSession) {
  k.os.caller_sends(100, "\x1b[12;40R");
  k.os.caller_hangs_up(300);
  EXPECT_THROW(terminal_detection(k.kit), ProgramExit);
  EXPECT_TRUE(k.os.showed("Carrier lost ..."));
  EXPECT_EQ(k.os.clock_ms, 300);
}

}  // namespace
}  // namespace velmor
