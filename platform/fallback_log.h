// Where a line for the sysop goes when neither the system log nor standard error can take it (no
// /dev/log in a container, and standard error the caller's line): a file of the door's user in
// $TMPDIR (else /tmp), velmor-errors-<user id>.log, so that no failure is ever silent.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// True when the system log's socket is there to take a line.
bool system_log_present();

// The fallback file's path for this user.
std::string fallback_log_path();

// Appends the line, with the time and the process number, to the fallback file; never through a
// link, nor into a file another user made under that name. False when it could not.
bool append_to_fallback_log(std::string_view line);

}  // namespace velmor
