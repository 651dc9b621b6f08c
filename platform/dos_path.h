// DOS paths as the door's files and settings name them, mapped to Linux paths.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

// The process environment.
std::optional<std::string> process_env(std::string_view name);

// The variable that maps the drive a DOS path starts with ("C:\\LISTS": "VELMOR_DRIVE_C"); "" for a
// path without a drive.
std::string drive_variable(std::string_view dos_path);

// Maps a DOS path to a host path: "\" and "/" both separate; a drive prefix "X:" becomes the value of
// VELMOR_DRIVE_X where that is set (and is dropped otherwise, so the path starts at the root);
// each component that does not exist as written is matched without regard to case (exact match
// first, then its lower-case form, then the first case-insensitive match in name order). Components that match nothing
// are kept as given, so new files take the name as written.
std::string host_path(std::string_view dos_path, const EnvLookup& env = process_env);

// The same matching for a relative DOS path inside a folder already on the host ("" for the
// current folder), so that a folder used again and again is looked up once.
std::string host_path_within(std::string_view host_folder, std::string_view dos_path);

}  // namespace velmor
