// Scripts of arrivals for the fake platform, and the documented endings of a run.
#include "fuzz/fake_run.h"

#include <exception>
#include <string>

#include "pure/error_table.h"
#include "pure/exit_and_failure.h"

namespace velmor::fuzz {

int64_t script_arrivals(FakePlatform& os, ByteReader& in, int64_t from_ms) {
  constexpr int64_t pause_step_ms = 50;
  int64_t at = from_ms;
  while (!in.empty()) {
    at += in.byte() * pause_step_ms;
    const uint8_t side = in.byte();
    if (side % 8 == 0) {
      // A sysop's key: a character, or an extended key by its scan code.
      const uint8_t code = in.byte();
      os.sysop_presses(at, side % 16 == 0 ? Key::extended(code) : Key::character(static_cast<char>(code)));
    } else {
      os.caller_sends(at, std::string(in.take(side % 16 + 1)));
    }
  }
  return at;
}

Ending run_to_an_ending(const std::function<void()>& steps) {
  try {
    steps();
    return Ending::returned;
  } catch (const ProgramExit&) {
    return Ending::session_end;
  } catch (const RunTimeFailure& failure) {
    require(error_text(failure.number) != "Undefined error", "a run-time failure carries a number of the error table");
    return Ending::run_time_error;
  } catch (const std::exception& e) {
    require(false, std::string("only a run-time error or the session end leaves a run, not: ") + e.what());
  }
  return Ending::returned;
}

}  // namespace velmor::fuzz
