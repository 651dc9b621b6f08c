// The caller-input routine on any bytes from the caller and keys from the sysop, for any options:
// a reply never passes its bounds, the kit's cursor stays in the text area, the fake clock does not
// run on past the inactivity limit after the last arrival, a reply holds only what types itself,
// and only the documented endings leave.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fake_run.h"
#include "kit/screen/status_lines.h"
#include "kit/session/caller_input.h"

namespace velmor {
namespace {

constexpr int calls = 3;
constexpr int16_t minutes_left = 60;
// Past the last arrival the inactivity limit (300 s) and its warnings end every wait.
constexpr int64_t quiet_limit_ms = 10LL * 60 * 1000;
// However long the caller types without Enter: the row typed on and twenty wrapped rows before it.
constexpr size_t longest_reply = 21 * 80;

InputOptions options_from(fuzz::ByteReader& in) {
  const uint8_t flags = in.byte();
  return {.max_length = static_cast<int16_t>(in.byte() % 100 - 2),
          .time_limit = (flags & 1) != 0 ? in.byte() % 120 - 60 : 0,
          .echo_fore = static_cast<PcColour>(in.byte() % 16),
          .auto_return = (flags & 2) != 0,
          .prompt = std::string(in.counted()),
          .prompt_row = static_cast<int16_t>(in.byte() % 25),
          .prompt_col = static_cast<int16_t>(in.byte() % 81),
          .echo = (flags & 4) == 0};
}

void require_in_bounds(const Kit& kit, const InputOptions& options, const InputReply& reply) {
  fuzz::require(options.time_limit != 0 || reply.ending != InputEnding::timeout,
                "only a call with a time limit times out");
  fuzz::require(options.max_length <= 0 || reply.text.size() <= static_cast<size_t>(options.max_length),
                "a reply never passes its longest length");
  fuzz::require(reply.text.size() <= longest_reply, "a reply never passes twenty-one rows");
  fuzz::require(std::all_of(reply.text.begin(), reply.text.end(), [](char c) { return Key::character(c).printable(); }),
                "a reply holds printable characters only");
  fuzz::require(kit.screen.cursor_row >= 1 && kit.screen.cursor_row <= last_text_row && kit.screen.cursor_col >= 1 &&
                    kit.screen.cursor_col <= 80,
                "the kit's cursor stays in the text area");
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::ByteReader in{fuzz::as_text(bytes, size)};
  InputOptions options[calls];
  for (InputOptions& o : options) o = options_from(in);

  FakePlatform os;
  Kit kit{os};
  // As start-up leaves the kit for a remote ANSI caller.
  kit.session.ansi_flag = true;
  kit.session.local_display = true;
  kit.session.minutes_left_at_start = minutes_left;
  kit.session.door_start_minute = kit.session.login_minute = minute_of_day(os.now());
  screen_set_window(os.screen(), 1, last_text_row);
  os.line().open(LineSettings{});
  status_refresh(kit);
  os.clock_limit_ms = fuzz::script_arrivals(os, in, 0) + quiet_limit_ms;

  fuzz::run_to_an_ending([&] {
    for (const InputOptions& o : options) {
      require_in_bounds(kit, o, caller_input(kit, o));
    }
  });
  return 0;
}
