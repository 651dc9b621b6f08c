#include <vector>

#include "door/door.h"
#include "kit/screen/output.h"
#include "kit/session/prompts.h"
#include "kit/text/string_functions.h"
#include "platform/dos_path.h"
#include "platform/endings.h"
#include "platform/files.h"

namespace velmor {
namespace {

bool dot_at(const std::string& s, size_t position) { return s.size() >= position && s[position - 1] == '.'; }

}  // namespace

std::string tidy_list_line(std::string line) {
  if (!line.empty() && !dot_at(line, 2) && !dot_at(line, 3)) line = "     " + trim_blanks(line);
  if (dot_at(line, 2)) line.insert(0, " ");  // a single-digit number under the two-digit ones
  if (line.find("Copyright") != std::string::npos) line.clear();
  return line;
}

void show_list(Kit& kit, const Door& door, int entry) {
  clear_screen(kit);
  std::string name = door.index.names[entry];
  name.erase(name.find_last_not_of(' ') + 1);
  // A damaged record must not open some other file: only a bare file name is taken.
  if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    throw RunTimeFailure{error_number::bad_file_name, 130};
  const std::string path = host_path_of(kit, door.data_path + name);

  // Every kept line is shown: a list longer than the screen scrolls, none is dropped.
  std::vector<std::string> kept;
  const std::string text = at_location(130, [&] { return read_file(path); });
  for (const std::string& line : split_lines(text)) {
    std::string shown = tidy_list_line(line);
    if (!shown.empty()) kept.push_back(std::move(shown));
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i == 0)
      output(kit, kept[i], {.fore = yellow, .newline = true, .centre = true});
    else
      output(kit, kept[i], {.newline = true});
  }
  continue_prompt(kit);
}

}  // namespace velmor
