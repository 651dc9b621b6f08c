#include "indexer/list_lines.h"

namespace velmor {

std::optional<ListLines> first_two_lines(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  std::string_view lines[2];
  size_t count = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size() && count < 2; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines[count++] = text.substr(start, i - start);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (count < 2 && start < text.size()) lines[count++] = text.substr(start);
  if (count < 2) return std::nullopt;
  return ListLines{lines[0], lines[1]};
}

}  // namespace velmor
