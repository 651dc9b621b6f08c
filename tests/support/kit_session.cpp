/*
 * Sets up a door session on a fake platform and a temporary drive C, and records what the session
 * shows and when it uses the line. A test writes the configuration and DOOR.SYS, calls start(),
 * then inspects the recorded screens and times. The recording overrides note their facts first and
 * then hand over to the fake's own behaviour. The screen helpers count rows and columns from 1.
 */
#include "support/kit_session.h"

#include "kit/session/startup.h"
#include "pure/exit_and_failure.h"

namespace velmor::test {
namespace {

// Lines 1 to 52 as a BBS writes them for a remote caller.
// clang-format off
const std::vector<std::string> usual_door_sys{
    "COM1:", "2400", "8", "1", "2400", "Y", "N", "Y", "Y", "JOHN SMITH",                             // 1-10
    "SPRINGFIELD, IL", "217-555-0100", "217-555-0199", "SECRET", "110", "42", "12-20-95", "3600",     // 11-18
    "60", "GR", "23", "N", "1,2,3", "7", "12-31-99", "17", "Z", "5",                                  // 19-28
    "12", "100", "9999", "01-02-60", "C:\\PCB\\MAIN\\", "C:\\PCB\\GEN\\", "SYSOP", "JOHNNY",          // 29-36
    "00:05", "Y", "Y", "N", "7", "3", "12-19-95", "10:45", "09:15", "4", "1", "2048", "4096",         // 37-49
    "A comment", "0", "3"};                                                                           // 50-52

}  // namespace

// The screen is kept before the pause, so text that is wiped afterwards can still be found by
// showed().
void RecordingPlatform::sleep_ms(int ms) {
  screens.push_back(screen_text(screen()));
  // clang-format on
  FakePlatform::sleep_ms(ms);
}

void RecordingPlatform::wait_for_input(int max_ms, bool watch_line) {
  screens.push_back(screen_text(screen()));
  FakePlatform::wait_for_input(max_ms, watch_line);
}

// The time is noted before the open is tried, so an attempt that fails is listed too.
int16_t RecordingPlatform::RecordingLine::open(const LineSettings& settings) {
  recording.opened_at.push_back(recording.clock_ms);
  return Line::open(settings);
}

// The state must be read before Line::close runs; closing a line that is not open adds no time.
void RecordingPlatform::RecordingLine::close() {
  if (recording.line_is_open) recording.closed_at.push_back(recording.clock_ms);
  Line::close();
}

void RecordingPlatform::RecordingLine::reinitialise() {
  recording.reinitialised_at.push_back(recording.clock_ms);
  Line::reinitialise();
}

// Looks at the present screen too, since no pause may have followed the last drawing. Text drawn
// and wiped between two pauses is missed, and a text that runs over two rows is not found because
// a line feed separates them.
bool RecordingPlatform::showed(std::string_view text) {
  if (screen_text(screen()).find(text) != std::string::npos) return true;
  for (const auto& s : screens)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

std::string screen_text(const ScreenModel& s) {
  std::string text;
  for (int row = 1; row <= ScreenModel::rows; ++row) text += screen_row_text(s, row) + "\n";
  return text;
}

// Only the length of expected is used: the result is that many characters from col, or fewer at
// the row's end, for the test to compare.
std::string row_at(const ScreenModel& s, int row, int col, std::string_view expected) {
  return screen_row_text(s, row).substr(static_cast<size_t>(col - 1), expected.size());
}

bool banner_drawn(const ScreenModel& s) {
  // The attribute adds 128 for blinking, 4 * 16 for a red background and 15 for bright white: 128
  // + 64 + 15 = 207.
  constexpr uint8_t blinking_white_on_red = 207;
  for (int row = 8; row <= 15; ++row)
    for (int col = 1; col <= ScreenModel::cols; ++col)
      if (cell_at(s, row, col) == Cell{'#', blinking_white_on_red}) return true;
  return false;
}

std::string door_sys(const std::map<int, std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < usual_door_sys.size(); ++i) {
    const auto changed = lines.find(static_cast<int>(i + 1));
    text += (changed == lines.end() ? usual_door_sys[i] : changed->second) + "\r\n";
  }
  return text;
}

std::string config_text(const std::string& drop_file_path, const std::string& board) {
  return drop_file_path + "\r\n" + board + "\r\nMarnie\r\nQuillfeather\r\nUnused\r\nC:\\LISTS\r\n";
}

KitOnDriveC::KitOnDriveC() : KitOnDriveC(LocalTime{1995, 12, 21, 10, 49, 0, 0}) {}

KitOnDriveC::KitOnDriveC(LocalTime start) : os(start) {
  os.environment["VELMOR_DRIVE_C"] = drive.path.string();
  kit.identity = Identity{"Vellimor's Top Ten", "VELMOR", "3.0 "};
}

void KitOnDriveC::write_door_sys_setup(const std::map<int, std::string>& lines) {
  drive.write("DOOR.CFG", config_text("C:\\DOOR.SYS"));
  drive.write("DOOR.SYS", door_sys(lines));
}

// False means that startup ended the program by throwing ProgramExit; other exceptions pass
// through to the test.
bool KitOnDriveC::start(std::string_view command_line) {
  try {
    kit_startup(kit, command_line);
    return true;
  } catch (const ProgramExit&) {
    return false;
  }
}

InDirectory::InDirectory(const std::filesystem::path& dir) : previous(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

// Uses the form that reports through an error code, because an exception leaving a destructor
// would end the whole test program.
InDirectory::~InDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous, ignored);
}

}  // namespace velmor::test
