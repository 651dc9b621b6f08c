#include "indexer/list_lines.h"

#include <cstring>

namespace velmor {

size_t next_line_end(std::string_view text, size_t from) {
  // Two searches of the C library, which go through many bytes at a time, rather than one byte by
  // byte: the lines before the second line end are most of what a scan looks at.
  const char* start = text.data() + from;
  const size_t left = text.size() - from;
  const void* cr = std::memchr(start, '\r', left);
  const size_t before_cr = cr ? static_cast<size_t>(static_cast<const char*>(cr) - start) : left;
  if (const void* lf = std::memchr(start, '\n', before_cr))
    return from + static_cast<size_t>(static_cast<const char*>(lf) - start);
  return cr ? from + before_cr : std::string_view::npos;
}

namespace {

// The first two lines of the text, with no Ctrl-Z in it.
std::optional<ListLines> two_lines_of(std::string_view text) {
  std::string_view lines[2];
  size_t count = 0;
  for (size_t start = 0; count < 2 && start < text.size();) {
    const size_t end = next_line_end(text, start);
    if (end == std::string_view::npos) {
      lines[count++] = text.substr(start);
      break;
    }
    lines[count++] = text.substr(start, end - start);
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
  if (count < 2) return std::nullopt;
  return ListLines{lines[0], lines[1]};
}

}  // namespace

std::optional<ListLines> first_two_lines(std::string_view text) {
  // A Ctrl-Z after the second line changes neither line, so only the bytes up to its end are
  // searched for one, not the whole start of the file.
  const std::optional<ListLines> lines = two_lines_of(text);
  const size_t through =
      lines ? static_cast<size_t>(lines->second.data() + lines->second.size() - text.data()) : text.size();
  const size_t ctrl_z = text.substr(0, through).find('\x1a');
  return ctrl_z == std::string_view::npos ? lines : two_lines_of(text.substr(0, ctrl_z));
}

std::optional<ListLines> first_two_lines(std::string_view text, size_t first_end, size_t second_end) {
  if (text.substr(0, second_end).find('\x1a') != std::string_view::npos) return first_two_lines(text);
  // The LF of a CR LF that ends the first line stands before the second line end.
  const bool crlf = text[first_end] == '\r' && text[first_end + 1] == '\n';
  const size_t second_start = first_end + (crlf ? 2 : 1);
  return ListLines{text.substr(0, first_end), text.substr(second_start, second_end - second_start)};
}

}  // namespace velmor
