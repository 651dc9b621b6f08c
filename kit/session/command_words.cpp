/*
 * Splits a command line at blanks into whole words; the switch test and the drop file search both
 * work on that list, so the same cut at CR or NUL holds for them.
 */
#include "kit/session/command_words.h"

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/text/string_functions.h"

namespace velmor {

std::vector<std::string> command_words(std::string_view command_line) {
  // The explicit length 2 keeps the NUL in the set; a plain literal would end at the CR.
  const std::string_view tail = command_line.substr(0, command_line.find_first_of(std::string_view("\r\0", 2)));
  std::vector<std::string> words;
  for (size_t at = 0; (at = tail.find_first_not_of(' ', at)) != std::string_view::npos;) {
    const size_t end = std::min(tail.find(' ', at), tail.size());
    words.emplace_back(tail.substr(at, end - at));
    at = end;
  }
  return words;
}

bool has_command_word(std::string_view command_line, std::string_view word) {
  for (const std::string& w : command_words(command_line))
    if (upper_case(w) == word) return true;
  return false;
}

std::string drop_file_word(std::string_view command_line) {
  const std::vector<std::string> words = command_words(command_line);
  // Word 0 is the configuration file, so the search starts at 1.
  for (size_t i = 1; i < words.size(); ++i)
    if (words[i][0] != '-' && drop_file_format_named(words[i]) != nullptr) return words[i];
  return "";
}

}  // namespace velmor
