// The two lines the builder takes from the start of a list file, and the search for line ends
// that finds them and tells the reader when it has read enough.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace velmor {

struct ListLines {
  std::string_view first;   // the title line
  std::string_view second;  // the heading line under it
};

// Where the first CR or LF at or after `from` stands, or npos when there is none.
size_t next_line_end(std::string_view text, size_t from);

// The first two lines of the text, without their line ends, as split_lines (platform/files.h)
// gives them, but as views into the text: CR LF, LF and a lone CR end a line, a last line without
// one counts, and a Ctrl-Z ends the text. Nothing when the text has fewer than two lines.
std::optional<ListLines> first_two_lines(std::string_view text);

// The same for a text whose first two line ends (a CR LF counted once) are known to stand at these
// places: the lines without a second search for their ends.
std::optional<ListLines> first_two_lines(std::string_view text, size_t first_end, size_t second_end);

}  // namespace velmor
