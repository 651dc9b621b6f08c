// The string functions the door, velidx, the screen and the drop-file readers share, as the system
// has always done them: blanks (code 32) are the only characters trimmed, only a to z change case,
// and character positions count from 1.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// Without leading and trailing blanks.
std::string trim_blanks(std::string_view text);
// The same as a view into the text.
std::string_view blanks_trimmed(std::string_view text);
// Without the blanks that end it, as a view into the text.
std::string_view without_end_blanks(std::string_view text);
// With a to z made capitals; every other byte as it is.
std::string upper_case(std::string_view text);

// Up to `count` characters from position `start` (1-based); positions past the end give less or
// nothing, never a failure.
std::string text_mid(std::string_view text, size_t start, size_t count = std::string_view::npos);
// The last `count` characters, or the whole text when it is shorter.
std::string text_right(std::string_view text, size_t count);
// The text without its last `count` characters (empty when it is shorter).
std::string without_last(std::string_view text, size_t count);

}  // namespace velmor
