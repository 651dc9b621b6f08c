/*
 * Checks how a door session finishes, in order or by failure, and what it leaves on the screen,
 * the line and the drive. session_end and error_routine finish by throwing ProgramExit, which the
 * helpers of the Ending fixture turn back into an exit code; run_with_endings is the outer layer
 * that turns exceptions into exit codes and logs failures. The platform is a fake whose clock
 * moves with the waits, so delays and logged times can be compared exactly. The error file goes to
 * the working directory, so tests that read it enter a drive's directory first.
 */
#include "kit/session/session_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/session/startup.h"
#include "platform/files.h"
#include "platform/tick_delay.h"
#include "pure/error_table.h"
#include "pure/exit_and_failure.h"
#include "support/kit_session.h"

namespace velmor {
namespace {

// 0x8C is the blink bit 0x80 plus foreground 12, on black.
constexpr uint8_t blinking_light_red = 0x8C;
constexpr uint8_t white = 0x0F;

// A remote DOOR.SYS caller, with the test in the drive's directory, where the error file goes.
struct Ending : ::testing::Test {
  void SetUp() override {
    k.write_door_sys_setup({{6, "Y"}});
    // A failed start is fatal here, so gtest skips the test body instead of running it on a kit
    // that did not start.
    ASSERT_TRUE(k.start());
  }
  // Session end with the reason; its exit code.
  int end(SessionEndReason reason) {
    // Only ProgramExit is caught; another exception escapes to gtest, which fails the test. A
    // plain return is a failure as well, and -1 then matches no exit code the tests expect.
    try {
      session_end(k.kit, reason);
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    ADD_FAILURE() << "session end returned";
    return -1;
  }
  int fail(int16_t number, int16_t location) {
    try {
      error_routine(k.kit, number, location);
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    ADD_FAILURE() << "the error routine returned";
    return -1;
  }
  std::string error_file() const { return k.drive.read("TAMBLN.ERR"); }

  // The order of these two members matters: here is built from k.drive.path, so k must come first.
  // Destruction runs in reverse, so here is gone before the drive it refers to.
  test::KitOnDriveC k;
  test::InDirectory here{k.drive.path};
};

TEST_F(Ending, FarewellToAnAnsiCallerIsCentred) {
  k.kit.session.ansi_flag = true;
  k.kit.session.colour_flag = true;
  EXPECT_EQ(end(SessionEndReason::caller_left), 0);
  const std::string thanks = "Thank you for using Vellimor's Top Ten";
  const std::string reload = "Please wait while The Late Night Board reloads.";
  // The first line has 38 characters: (80 - 38) / 2 - 1 gives 20 spaces, so it starts at column
  // 21. The second has 47, and integer division gives 16 - 1 = 15 spaces.
  EXPECT_TRUE(k.os.showed(std::string((80 - thanks.size()) / 2 - 1, ' ') + thanks));
  EXPECT_TRUE(k.os.showed(std::string((80 - reload.size()) / 2 - 1, ' ') + reload));
  EXPECT_NE(k.os.sent.find("Thank you for using "), std::string::npos);
  EXPECT_NE(k.os.sent.find("reloads."), std::string::npos);
  EXPECT_NE(k.drive.read("DOOR.SYS"), "");
  EXPECT_FALSE(k.kit.config.file.open);
  EXPECT_FALSE(k.os.line_is_open);
  EXPECT_FALSE(k.os.showed("Error writing System File!!"));
}

struct PadCase {
  const char* name;
  std::string title;
  std::string board;
  size_t thanks_pad;
  size_t reload_pad;
};

class FarewellPadding : public Ending, public ::testing::WithParamInterface<PadCase> {};

// A plain-text caller gets the lines padded by (80 - m) / 2, rounded with halves to even.
TEST_P(FarewellPadding, ForAPlainTextCaller) {
  const PadCase& c = GetParam();
  k.kit.identity.program_title = c.title;
  k.kit.config.board_name = c.board;
  EXPECT_EQ(end(SessionEndReason::caller_left), 0);
  // The expected board name is trimmed here the way the farewell should trim it. A case needs at
  // least one character that is not a space: for a blank name first would be npos and substr would
  // throw.
  const size_t first = c.board.find_first_not_of(' ');
  const std::string board = c.board.substr(first, c.board.find_last_not_of(' ') + 1 - first);
  // The line end before the padding pins its exact width; without it, a line with too many spaces
  // would match too.
  EXPECT_NE(k.os.sent.find("\r\n" + std::string(c.thanks_pad, ' ') + "Thank you for using " + c.title + "\r\n"),
            std::string::npos);
  EXPECT_NE(k.os.sent.find("\r\n" + std::string(c.reload_pad, ' ') + "Please wait while " + board + " reloads. \r\n"),
            std::string::npos);
}

// The fixed words before the title take 20 characters. With 19 T's the line has 39, and (80 - 39)
// / 2 = 20.5 goes down to 20; with 21 T's it has 41, and 19.5 goes up to 20; with 17 T's 21.5 goes
// up to 22. The padding does not fall below 1: a title of 60 fills all 80 columns, yet one space
// still comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, FarewellPadding,
    ::testing::Values(PadCase{"door_title", "Vellimor's Top Ten", "The Late Night Board", 21, 16},
                      PadCase{"half_rounds_down_to_even", std::string(19, 'T'), "Spaced Board", 20, 20},
                      PadCase{"half_rounds_up_to_even", std::string(21, 'T'), "Board", 20, 24},
                      PadCase{"odd_half_up", std::string(17, 'T'), "Board", 22, 24},
                      PadCase{"long_title_not_cut", std::string(60, 'T'), std::string(60, 'B'), 1, 1},
                      PadCase{"board_trimmed", "Vellimor's Top Ten", "   Spaced Board   ", 21, 20}),
    [](const ::testing::TestParamInfo<PadCase>& i) { return std::string(i.param.name); });

struct ReasonCase {
  const char* name;
  SessionEndReason reason;
  bool farewell;
};

class EndingReasons : public Ending, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(EndingReasons, FarewellOnlyWhenTheDoorEndsInOrder) {
  const ReasonCase& c = GetParam();
  EXPECT_EQ(end(c.reason), 0);
  // Comparing the two truth values makes an unexpected farewell fail as surely as a missing one.
  EXPECT_EQ(k.os.sent.find("Thank you for using") != std::string::npos, c.farewell);
  // Index 18 is the nineteenth line, which must be 60 whatever the reason. With a shorter file,
  // at() throws and the test fails instead of reading past the end.
  EXPECT_EQ(split_lines(k.drive.read("DOOR.SYS")).at(18), "60");
  EXPECT_FALSE(k.os.line_is_open);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingReasons,
                         ::testing::Values(ReasonCase{"caller_left", SessionEndReason::caller_left, true},
                                           ReasonCase{"caller_idle", SessionEndReason::caller_idle, true},
                                           ReasonCase{"time_used_up", SessionEndReason::time_used_up, true},
                                           ReasonCase{"sysop_dumped", SessionEndReason::sysop_dumped, true},
                                           ReasonCase{"carrier_lost", SessionEndReason::carrier_lost, false},
                                           ReasonCase{"dos_too_old", SessionEndReason::dos_too_old, false}),
                         [](const ::testing::TestParamInfo<ReasonCase>& i) { return std::string(i.param.name); });

class KindsWithoutWriter : public Ending, public ::testing::WithParamInterface<DropKind> {};

TEST_P(KindsWithoutWriter, ShowTheWriteErrorAndStillEndNormally) {
  // The kind is changed only after SetUp has started the kit from a real DOOR.SYS, so just the
  // write-back at the end meets it.
  k.kit.session.drop_file_kind = GetParam();
  const int beeps = k.os.beeps;
  const int64_t clock = k.os.clock_ms;
  EXPECT_EQ(end(SessionEndReason::carrier_lost), 0);
  ScreenModel& s = k.os.screen();
  EXPECT_EQ(test::row_at(s, 20, 20, "Error writing System File!!"), "Error writing System File!!");
  EXPECT_TRUE(test::banner_drawn(s));
  EXPECT_EQ(k.os.beeps, beeps + 1);
  // The difference is the pause that keeps the message on the screen; carrier_lost is used because
  // it brings no farewell.
  EXPECT_EQ(k.os.clock_ms - clock, delay_ms(4));
  EXPECT_FALSE(k.os.line_is_open);
}

// The casts supply raw numbers, one of them negative, to show that an unexpected kind ends in the
// error message and not in a crash. No name generator is given, so gtest numbers these cases by
// their position.
INSTANTIATE_TEST_SUITE_P(Cases, KindsWithoutWriter,
                         ::testing::Values(DropKind::none, static_cast<DropKind>(-1), static_cast<DropKind>(5),
                                           static_cast<DropKind>(99)));

// Unlike the kinds above, these count as handled: the drop file is left as it was, and no error is
// shown.
class ReadOnlyKinds : public Ending, public ::testing::WithParamInterface<DropKind> {};

TEST_P(ReadOnlyKinds, WriteNothing) {
  k.kit.session.drop_file_kind = GetParam();
  const std::string before = k.drive.read("DOOR.SYS");
  EXPECT_EQ(end(SessionEndReason::carrier_lost), 0);
  EXPECT_EQ(k.drive.read("DOOR.SYS"), before);
  EXPECT_FALSE(k.os.showed("Error writing System File!!"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyKinds, ::testing::Values(DropKind::gtuser_bbs, DropKind::door32_sys));

// This test starts its own kit because the Ending fixture has already started one for a remote
// caller. A local session has no line to close, and the clock still at 0 shows that neither start
// nor end waited.
TEST(SessionEnd, LocalFromTheCommandLineReturnsToDos) {
  test::KitOnDriveC k;
  ASSERT_TRUE(k.start("LOCAL"));
  EXPECT_THROW(session_end(k.kit, SessionEndReason::caller_left), ProgramExit);
  EXPECT_TRUE(k.os.showed("Returning you to DOS"));
  EXPECT_FALSE(k.os.showed("Thank you for using"));
  EXPECT_FALSE(k.os.showed("Error writing System File!!"));  // nothing to write back
  EXPECT_EQ(k.os.line_closes, 0);
  EXPECT_EQ(k.os.clock_ms, 0);
}

// The undefined numbers sit at the edges of the known ones: 8 follows 7, 51 precedes 52 and 77
// follows 76. -53 shows that the sign is not dropped in the lookup.
TEST(ErrorTable, Texts) {
  const std::vector<std::pair<int16_t, std::string>> cases{
      {1, "NEXT without FOR"},    {5, "Illegal Function Call"},   {6, "Overflow"},         {7, "Out of Memory"},
      {30, "WEND without WHILE"}, {52, "Bad File Number"},        {53, "File not found"},  {57, "Device I/O Error"},
      {62, "Input Past End"},     {75, "Path/File access error"}, {76, "Path not found"},  {0, "Undefined error"},
      {8, "Undefined error"},     {51, "Undefined error"},        {77, "Undefined error"}, {-53, "Undefined error"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(error_text(number), text) << number;
}

TEST_F(Ending, ErrorRoutineShowsTheFailureAndLogsIt) {
  const std::string before = k.drive.read("DOOR.SYS");
  // What start-up sent is cleared, so the check at the end concerns the error routine alone.
  k.os.sent.clear();
  EXPECT_EQ(fail(53, 30), 0);
  ScreenModel& s = k.os.screen();
  const std::string shown = "File not found  Aborting.......";
  EXPECT_EQ(test::row_at(s, 20, 20, shown), shown);
  EXPECT_EQ(cell_at(s, 20, 20).attr, blinking_light_red);
  // "File not found" has 14 characters and starts at column 20, so column 33 is its last and
  // column 34 the first in the second colour.
  EXPECT_EQ(cell_at(s, 20, 33).attr, blinking_light_red);
  EXPECT_EQ(cell_at(s, 20, 34).attr, white);
  EXPECT_EQ(s.row, 21);  // the line was ended
  EXPECT_TRUE(test::banner_drawn(s));
  EXPECT_EQ(k.os.clock_ms, delay_ms(2));
  EXPECT_EQ(error_file(), "Tamblin: ERROR #  53  in Line 30  ON 12-21-1995 AT 10:49:01\r\n");
  EXPECT_EQ(k.drive.read("DOOR.SYS"), before);  // nothing written back
  EXPECT_EQ(k.os.sent, "");                     // the caller is sent nothing
  EXPECT_FALSE(k.os.line_is_open);              // the line is released
}

// The key at 500 ms cuts the wait short. The logged time is then 10:49:00 and not the 10:49:01 of
// a full wait, so the stamp is taken after the wait.
TEST_F(Ending, ErrorRoutineWaitEndsAtALocalKey) {
  k.os.sysop_presses(500, Key::character('x'));
  EXPECT_EQ(fail(62, 10), 0);
  EXPECT_EQ(k.os.clock_ms, 500);
  EXPECT_EQ(error_file(), "Tamblin: ERROR #  62  in Line 10  ON 12-21-1995 AT 10:49:00\r\n");
}

// The text falls back to the undefined one, but the log keeps the number itself.
TEST_F(Ending, ErrorRoutineWithAnUnknownNumber) {
  EXPECT_EQ(fail(8, 0), 0);
  const std::string shown = "Undefined error  Aborting.......";
  EXPECT_EQ(test::row_at(k.os.screen(), 20, 20, shown), shown);
  EXPECT_EQ(error_file(), "Tamblin: ERROR #  8  in Line 0  ON 12-21-1995 AT 10:49:01\r\n");
}

TEST_F(Ending, ErrorLineOfNegativeNumbers) {
  EXPECT_EQ(fail(-5, -2), 0);
  EXPECT_EQ(error_file(), "Tamblin: ERROR # -5  in Line-2  ON 12-21-1995 AT 10:49:01\r\n");
}

// Each run starts a new kit, as the program does; the file keeps the lines in the order they came.
TEST(ErrorRoutine, TwoFailuresInTwoRunsLeaveTwoLinesOldestFirst) {
  test::KitOnDriveC first;
  test::InDirectory here(first.drive.path);
  EXPECT_THROW(error_routine(first.kit, 53, 30), ProgramExit);
  // The second kit has a drive of its own, but the working directory is still the first one's, so
  // both lines land in the same file. Neither kit is started: the error routine must work without
  // that.
  test::KitOnDriveC second(LocalTime{1995, 12, 22, 8, 5, 9, 0});
  EXPECT_THROW(error_routine(second.kit, 62, 10), ProgramExit);
  EXPECT_EQ(first.drive.read("TAMBLN.ERR"),
            "Tamblin: ERROR #  53  in Line 30  ON 12-21-1995 AT 10:49:01\r\n"
            "Tamblin: ERROR #  62  in Line 10  ON 12-22-1995 AT 08:05:10\r\n");
}

// A link planted as TAMBLN.ERR, pointing at a file of the BBS: the failure is shown, the program
// ends as always, and the file behind the link is left alone.
TEST(ErrorRoutine, ALinkPlantedAsTheErrorFileIsNotWrittenThrough) {
  test::KitOnDriveC k;
  test::InDirectory here(k.drive.path);
  k.drive.write("bbs/users", "the BBS's callers\n");
  // The target is written before the link is made, so a write that followed the link would change
  // known contents. create_symlink throws where links are refused, which fails the test.
  std::filesystem::create_symlink(k.drive.path / "bbs" / "users", k.drive.path / "TAMBLN.ERR");
  EXPECT_THROW(error_routine(k.kit, 53, 30), ProgramExit);
  EXPECT_TRUE(k.os.showed("File not found  Aborting......."));
  EXPECT_EQ(k.drive.read("bbs/users"), "the BBS's callers\n");
}

// The whole start of a door whose DOOR.SYS is missing, as the program runs it.
TEST(ErrorRoutine, MissingDoorSysIsReportedAndLogged) {
  test::KitOnDriveC k;
  test::InDirectory here(k.drive.path);
  // The configuration names a DOOR.SYS that is not on the drive, so start-up fails before the
  // visit begins. That is why the code is exit_failed and not 0.
  k.drive.write("DOOR.CFG", test::config_text("C:\\DOOR.SYS"));
  // Both runs share one kit, so the fake clock carries on and the second failure is stamped five
  // seconds after the first.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(run_with_endings(k.kit, [&] { kit_startup(k.kit, "C:\\DOOR.CFG"); }), exit_failed);
  }
  // A refusal to serve reaches the sysop's logs as well as the error file.
  EXPECT_EQ(k.os.sysop_log,
            (std::vector<std::string>{
                "Tamblin: ERROR #  53  in Line 30  ON 12-21-1995 AT 10:49:04 (File not found): not serving",
                "Tamblin: ERROR #  53  in Line 30  ON 12-21-1995 AT 10:49:09 (File not found): not serving"}));
  EXPECT_TRUE(k.os.showed("Error reading System File!!"));
  EXPECT_TRUE(k.os.showed("File not found  Aborting......."));
  const std::vector<std::string> lines = split_lines(k.drive.read("TAMBLN.ERR"));
  ASSERT_EQ(lines.size(), 2u);
  // Each run waits 3 seconds at the missing file and 2 at the error.
  EXPECT_EQ(lines[0], "Tamblin: ERROR #  53  in Line 30  ON 12-21-1995 AT 10:49:04");
  EXPECT_EQ(lines[1], "Tamblin: ERROR #  53  in Line 30  ON 12-21-1995 AT 10:49:09");
  EXPECT_FALSE(k.drive.exists("DOOR.SYS"));  // no write-back made one
}

// An error file that cannot be written (a directory in its place) leaves the failure in the
// sysop's logs instead: it is never silent.
TEST(ErrorRoutine, ErrorFileThatCannotBeWrittenGoesToTheSysopsLogs) {
  test::KitOnDriveC k;
  test::InDirectory here(k.drive.path);
  std::filesystem::create_directory(k.drive.path / "TAMBLN.ERR");
  // Start-up is not run here, so the flag is set by hand; with it set, a failure still ends with
  // exit code 0.
  k.kit.config.serving = true;
  EXPECT_EQ(run_with_endings(k.kit, [] { throw RunTimeFailure{61, 130}; }), 0);
  ASSERT_EQ(k.os.sysop_log.size(), 1u);
  // rfind with position 0 tests for a prefix. The time after it is left out, and so is the reason
  // in brackets below, whose wording depends on the system.
  EXPECT_EQ(k.os.sysop_log[0].rfind("Tamblin: ERROR #  61  in Line 130  ON 12-21-1995 AT ", 0), 0u)
      << k.os.sysop_log[0];
  EXPECT_NE(k.os.sysop_log[0].find(" (Disk Full); TAMBLN.ERR could not be written ("), std::string::npos)
      << k.os.sysop_log[0];
}

struct BodyCase {
  const char* name;
  std::function<void()> body;
  int code;
  std::string logged;   // "" = no error line
  bool serving = true;  // false: the failure comes before start-up has begun the visit
};

class RunWithEndings : public ::testing::TestWithParam<BodyCase> {};

TEST_P(RunWithEndings, TurnsEndingsIntoExitCodes) {
  const BodyCase& c = GetParam();
  test::KitOnDriveC k;
  test::InDirectory here(k.drive.path);
  k.kit.config.serving = c.serving;
  EXPECT_EQ(run_with_endings(k.kit, c.body), c.code);
  // Each body ends at most once, so there is one log entry for a failure and none for a normal
  // ending.
  EXPECT_EQ(k.os.sysop_log.size(), c.logged.empty() ? 0u : 1u);  // every failure reaches the sysop's log
  // A missing file counts as empty text. Only the start of the line is compared, because the date
  // and time follow it.
  EXPECT_EQ(k.drive.exists("TAMBLN.ERR") ? k.drive.read("TAMBLN.ERR").substr(0, c.logged.size()) : "", c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunWithEndings,
    ::testing::Values(BodyCase{"returns", [] {}, 0, ""}, BodyCase{"program_exit", [] { throw ProgramExit{0}; }, 0, ""},
                      BodyCase{"program_exit_code", [] { throw ProgramExit{3}; }, 3, ""},
                      BodyCase{"run_time_failure",
                               [] {
                                 throw RunTimeFailure{76, 110};
                               },
                               0, "Tamblin: ERROR #  76  in Line 110  ON "},
                      BodyCase{"out_of_memory", [] { throw std::bad_alloc(); }, 0, "Tamblin: ERROR #  7  in Line 0 "},
                      BodyCase{"other_failure", [] { throw std::out_of_range("x"); }, 0,
                               "Tamblin: ERROR #  5  in Line 0 "},
                      BodyCase{"failure_before_serving",
                               [] {
                                 throw RunTimeFailure{53, 30};
                               },
                               exit_failed, "Tamblin: ERROR #  53  in Line 30  ON ", false}),
    [](const ::testing::TestParamInfo<BodyCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmor
