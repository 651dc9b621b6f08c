// DOOR.SYS: any file either reads, or fails with the overflow of a number field; what reads is
// written back into a text that reads back to the same record and rewrites to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "kit/dropfiles/door_sys.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "platform/files.h"

namespace {

const velmor::LocalTime now{1995, 12, 21, 10, 49, 0, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using velmor::fuzz::require;
  velmor::SessionRecord first;
  try {
    velmor::parse_door_sys(first, velmor::split_lines(velmor::fuzz::as_text(bytes, size)), now);
  } catch (const velmor::RunTimeFailure& failure) {
    require(failure.number == velmor::error_number::overflow && failure.location == velmor::drop_location::door_sys,
            "a DOOR.SYS that does not read fails only with an overflow at its own location");
    return 0;
  }
  // No time has passed: line 19 goes back as it came.
  first.minutes_left = first.minutes_left_at_start;
  const std::string text = velmor::door_sys_text(first);

  velmor::SessionRecord again;
  velmor::parse_door_sys(again, velmor::split_lines(text), now);
  again.minutes_left = again.minutes_left_at_start;
  require(velmor::door_sys_text(again) == text, "a written-back DOOR.SYS rewrites to the same text");
  require(again.minutes_left_at_start == first.minutes_left_at_start && again.com_port == first.com_port &&
              again.connect_speed == first.connect_speed && again.local_display == first.local_display &&
              again.colour_flag == first.colour_flag &&
              again.last_date_on == first.last_date_on && again.user_name == first.user_name &&
              again.password == first.password && again.security_level == first.security_level,
          "a written-back DOOR.SYS reads back to the same fields");
  // The login time (line 44) goes back only in a file written with its lines past 33.
  const bool long_form = !first.kept_lines[33].empty() && !first.kept_lines[34].empty();
  require(!long_form || again.login_minute == first.login_minute, "a written-back login time reads back the same");
  return 0;
}
