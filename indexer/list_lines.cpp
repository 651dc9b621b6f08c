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
  if (const void* lf = std::memchr(start, '\n', before_cr)) return from + static_cast<size_t>(static_cast<const char*>(lf) - start);
  return cr ? from + before_cr : std::string_view::npos;
}

std::optional<ListLines> first_two_lines(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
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

}  // namespace velmor
