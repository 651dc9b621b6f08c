// A kit on the fake platform with a temporary drive C:, for the tests of start-up, the watches,
// terminal detection and the two endings: a DOOR.SYS and configuration file to start from, and a
// fake that remembers every screen the door waited on.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "platform/fake_platform.h"
#include "support/temp_dir.h"

namespace velmor::test {

// The fake platform that also notes the local screen at the start of every wait and sleep (a screen
// that a later step clears can still be checked) and the clock at every open, close and
// re-initialisation of the line.
class RecordingPlatform : public FakePlatform {
 public:
  using FakePlatform::FakePlatform;

  void sleep_ms(int ms) override;
  void wait_for_input(int max_ms, bool watch_line = true) override;
  CallerLine& line() override { return line_; }

  // True when a noted screen, or the screen now, has the text on one of its rows.
  bool showed(std::string_view text);

  std::vector<std::string> screens;  // the 25 rows, each ended by '\n'
  std::vector<int64_t> opened_at;
  std::vector<int64_t> closed_at;
  std::vector<int64_t> reinitialised_at;

 private:
  struct RecordingLine : FakePlatform::Line {
    explicit RecordingLine(RecordingPlatform& os) : Line(os), recording(os) {}
    int16_t open(const LineSettings& settings) override;
    void close() override;
    void reinitialise() override;
    RecordingPlatform& recording;
  };
  RecordingLine line_{*this};
};

// The 25 rows of the screen, each ended by '\n'.
std::string screen_text(const ScreenModel& s);

// The characters of a row from a column on, as many as `expected` has, to compare with it.
std::string row_at(const ScreenModel& s, int row, int col, std::string_view expected);

// True when the "ERROR!" banner shows: its "#" cells in blinking white on red on rows 8 to 15.
bool banner_drawn(const ScreenModel& s);

// A DOOR.SYS of 52 lines, CR LF ended: JOHN SMITH on COM1: at 2400 with 60 minutes left, logged on
// at 10:45, an ANSI (GR) terminal; `lines` replaces lines by number.
std::string door_sys(const std::map<int, std::string>& lines = {});

// The kit's four lines, the door's unused line and data path, CR LF ended.
std::string config_text(const std::string& drop_file_path, const std::string& board = "The Late Night Board");

// A kit whose drive C: is a fresh directory: C:\DOOR.CFG names C:\DOOR.SYS unless a test writes
// other files. The fake clock starts on 21 December 1995 at 10:49:00.
struct KitOnDriveC {
  KitOnDriveC();
  explicit KitOnDriveC(LocalTime start);

  // Writes C:\DOOR.CFG naming C:\DOOR.SYS, and that DOOR.SYS.
  void write_door_sys_setup(const std::map<int, std::string>& lines = {});
  // kit_startup with the command line; false when it ended the program (ProgramExit).
  bool start(std::string_view command_line = "C:\\DOOR.CFG");

  TempDir drive;
  RecordingPlatform os;
  Kit kit{os};
};

// Runs the test body in a directory and goes back afterwards (the error file is written by bare name).
struct InDirectory {
  explicit InDirectory(const std::filesystem::path& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  std::filesystem::path previous;
};

}  // namespace velmor::test
