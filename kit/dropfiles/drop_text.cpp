/*
 * Converts yes/no lines to flags and back, and names a file beside another in matching letter
 * case.
 */
#include "kit/dropfiles/drop_text.h"

#include "kit/text/string_functions.h"

namespace velmor {

bool flag_from_yes(std::string_view line) { return line == "Y"; }

std::string yes_no(bool flag) { return flag ? "Y" : "N"; }

std::string path_beside(std::string_view path, size_t count, std::string_view name) {
  const std::string replaced = text_right(path, count);
  std::string named(name);
  // "users.sys" turns PCBOARD.DAT into pcboard.dat; a mixed "Users.sys", or a part without
  // letters, leaves the name as given.
  const bool small_letters = replaced.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos &&
                             replaced.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
  if (small_letters)
    for (char& c : named)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return without_last(path, count) + named;
}

}  // namespace velmor
