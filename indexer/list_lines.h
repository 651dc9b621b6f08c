// The two lines the builder takes from the start of a list file.
#pragma once
#include <optional>
#include <string_view>

namespace velmor {

struct ListLines {
  std::string_view first;   // the title line
  std::string_view second;  // the heading line under it
};

// The first two lines of the text, without their line ends, as split_lines (platform/files.h)
// gives them, but as views into the text: CR LF, LF and a lone CR end a line, a last line without
// one counts, and a Ctrl-Z ends the text. Nothing when the text has fewer than two lines.
std::optional<ListLines> first_two_lines(std::string_view text);

}  // namespace velmor
