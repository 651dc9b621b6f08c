// The two ways the program leaves its normal flow, carried as exceptions to main(), and the error
// numbers that a run-time failure carries.
#pragma once
#include <cstdint>
#include <stdexcept>

namespace velmor {

// An orderly end of the program (session end, early exits of start-up, the error routine's end).
// main() catches it and returns the code; every terminal and tty setting is restored on the way out.
struct ProgramExit {
  int code = 0;
};

// The exit code of a door that refused to serve (start-up could not begin the visit), so that the
// BBS's log shows it; every end of a visit that began is 0, as before.
constexpr int exit_failed = 1;

// A run-time failure: an error number of the kit's error table and the location where it happened.
// It travels to the error routine, which reports and logs it and then ends the program.
struct RunTimeFailure {
  int16_t number = 0;
  int16_t location = 0;
};

// Error numbers of the kit's table that the code raises by name.
namespace error_number {
constexpr int16_t illegal_function_call = 5;
constexpr int16_t overflow = 6;
constexpr int16_t out_of_memory = 7;
constexpr int16_t bad_file_number = 52;
constexpr int16_t file_not_found = 53;
constexpr int16_t device_io = 57;
constexpr int16_t disk_full = 61;
constexpr int16_t input_past_end = 62;
constexpr int16_t bad_record_number = 63;
constexpr int16_t bad_file_name = 64;
constexpr int16_t device_unavailable = 68;
constexpr int16_t permission_denied = 70;
constexpr int16_t path_file_access = 75;
constexpr int16_t path_not_found = 76;
}  // namespace error_number

// The error number for a POSIX errno value (ENOENT 53, EACCES 70, ENOSPC 61, EIO 57, ...).
int16_t error_number_for_errno(int err);

// Throws RunTimeFailure for errno with location 0; the kit adds the location where it catches it.
[[noreturn]] void raise_errno(int err);

// Runs f; a failure inside it that carries no location yet gets this one.
template <class F>
auto at_location(int16_t location, F&& f) {
  try {
    return f();
  } catch (RunTimeFailure& failure) {
    if (failure.location == 0) failure.location = location;
    throw;
  }
}

}  // namespace velmor
