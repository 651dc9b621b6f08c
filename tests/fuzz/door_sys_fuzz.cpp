// DOOR.SYS: the text round trip of every text drop file, and the fields that its write-back must
// keep: the caller, the port and speed, the flags and the date, and the login time where the file
// is written with its lines past 33.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_round_trip.h"
#include "kit/dropfiles/door_sys.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/line_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  const auto trip =
      fuzz::check_text_round_trip(fuzz::as_text(bytes, size), {parse_door_sys, door_sys_text, drop_location::door_sys});
  if (!trip) return 0;
  const SessionRecord& first = trip->first;
  const SessionRecord& again = trip->again;
  fuzz::require(again.com_port == first.com_port && again.connect_speed == first.connect_speed &&
                    again.local_display == first.local_display && again.colour_flag == first.colour_flag &&
                    again.last_date_on == first.last_date_on && again.user_name == first.user_name &&
                    again.password == first.password,
                "a written-back DOOR.SYS reads back to the same fields");
  const bool long_form = !kept_line(first, 33).empty() && !kept_line(first, 34).empty();
  fuzz::require(!long_form || again.login_minute == first.login_minute,
                "a written-back login time reads back the same");
  return 0;
}
