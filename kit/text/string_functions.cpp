#include "kit/text/string_functions.h"

namespace velmor {

std::string trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string text_mid(std::string_view text, size_t start, size_t count) {
  if (start < 1 || start > text.size()) return "";
  return std::string(text.substr(start - 1, count));
}

std::string text_right(std::string_view text, size_t count) {
  return std::string(count >= text.size() ? text : text.substr(text.size() - count));
}

std::string without_last(std::string_view text, size_t count) {
  return std::string(count >= text.size() ? std::string_view() : text.substr(0, text.size() - count));
}

}  // namespace velmor
