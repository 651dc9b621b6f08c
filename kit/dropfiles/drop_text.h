// Text handling as the whole door does it: blanks (code 32) are the only characters trimmed, only
// a to z change case, and character positions count from 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmor {

// Without leading and trailing blanks.
std::string trim_blanks(std::string_view text);
// With a to z made capitals; every other byte as it is.
std::string upper_case(std::string_view text);

// Up to `count` characters from position `start` (1-based); positions past the end give less or
// nothing, never a failure.
std::string text_mid(std::string_view text, size_t start, size_t count = std::string_view::npos);
// The last `count` characters, or the whole text when it is shorter.
std::string text_right(std::string_view text, size_t count);
// The text without its last `count` characters (empty when it is shorter).
std::string without_last(std::string_view text, size_t count);
// A file beside the one a path names: the path without its last `count` characters, then `name`,
// written in small letters when the part it replaces has no capital (a node folder that the BBS
// writes in small letters has its other files so too, beside a stale twin in capitals).
std::string path_beside(std::string_view path, size_t count, std::string_view name);

// A flag from a "Y"/"N" line: on (-1) exactly for "Y"; and back: "Y" for any flag that is on.
int16_t flag_from_yes(std::string_view line);
std::string yes_no(int16_t flag);

}  // namespace velmor
