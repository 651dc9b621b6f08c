// Runs on the fake platform from fuzzer bytes: a script of caller bytes and sysop keys read from
// them, and the check that a run leaves only by one of its documented endings.
#pragma once
#include <cstdint>
#include <functional>

#include "fuzz/fuzz_check.h"
#include "platform/fake_platform.h"

namespace velmor::fuzz {

// Schedules the rest of the bytes as arrivals from `from_ms` on: each a pause (up to about 13 s),
// a side (the caller's line, or now and then a sysop's key) and the bytes that come. Gives the time
// of the last arrival.
int64_t script_arrivals(FakePlatform& os, ByteReader& in, int64_t from_ms);

enum class Ending { returned, session_end, run_time_error };

// Runs the steps and says how they ended. A run-time failure must carry a number of the error
// table; any other way out (a stray exception, the fake clock past its limit) breaks the property.
Ending run_to_an_ending(const std::function<void()>& steps);

}  // namespace velmor::fuzz
