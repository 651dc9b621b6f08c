// A whole visit of the door on the fake platform, with three lists, driven by any bytes from the
// caller and keys from the sysop: the drop file's password is never sent nor shown, the fake clock
// stops soon after the caller's time is up, and the run leaves only by the session end or a
// run-time error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "door/door.h"
#include "fuzz/fake_run.h"
#include "platform/files.h"
#include "support/door_session.h"

namespace velmor {
namespace {

// With a character no caller can type (caller input takes codes 32 to 127 only), so that the echo
// of a caller who types the password's other letters is not taken for it.
const std::string password = "QUILL\x82PW7";
constexpr size_t password_line = 14;
// The drop file gives the caller 60 minutes; past them, or past the inactivity limit after the
// last arrival, the door ends well within ten minutes.
constexpr int64_t minutes_given_ms = 60LL * 60 * 1000;
constexpr int64_t grace_ms = 10LL * 60 * 1000;

// The DOOR.SYS of the test session with a password on its line.
std::string door_sys_with_password() {
  std::vector<std::string> lines = split_lines(test::door_sys_text());
  lines[password_line - 1] = password;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

bool shows_password(const test::Screen& screen) {
  return std::any_of(screen.begin(), screen.end(),
                     [](const std::string& row) { return row.find(password) != std::string::npos; });
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  static const std::string drop_file = door_sys_with_password();
  fuzz::ByteReader in{fuzz::as_text(bytes, size)};
  test::DoorSession door;
  door.configure();
  door.dir.write("DOOR.SYS", drop_file);
  door.numbered_lists(3);
  if (in.byte() % 2 == 0) door.os.caller_sends(100, "\x1b[1;1R");  // a terminal that answers the ANSI query
  const int64_t last = fuzz::script_arrivals(door.os, in, 200);
  door.os.clock_limit_ms = std::min(last, minutes_given_ms) + grace_ms;

  const fuzz::Ending ending = fuzz::run_to_an_ending([&] { run_door(door.kit, "velmor.cfg"); });
  fuzz::require(ending != fuzz::Ending::returned, "the door leaves only by an ending");
  fuzz::require(door.os.sent.find(password) == std::string::npos, "the caller is never sent the password");
  fuzz::require(!shows_password(test::picture(door.os.screen())) &&
                    std::none_of(door.os.local_screens.begin(), door.os.local_screens.end(), shows_password),
                "the local screen never shows the password");
  return 0;
}
