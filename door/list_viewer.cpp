#include <algorithm>
#include <vector>

#include "door/door.h"
#include "kit/screen/output.h"
#include "kit/session/prompts.h"
#include "kit/text/string_functions.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

constexpr size_t screen_width = 80;

bool dot_at(const std::string& s, size_t position) { return s.size() >= position && s[position - 1] == '.'; }

// Where the words of a kept line start: after its leading blanks and, on an item line, after the
// number, its dot and the blanks behind them. The rows a wide line continues on are indented so far,
// though never more than a quarter of the row, so that every row still carries text.
size_t text_column(const std::string& line) {
  size_t at = line.find_first_not_of(' ');
  if (dot_at(line, 3)) at = line.find_first_not_of(' ', 3);
  return std::min<size_t>(at == std::string::npos ? 0 : at, screen_width / 4);
}

}  // namespace

std::vector<std::string> list_line_rows(std::string line) {
  std::vector<std::string> rows;
  const std::string indent(text_column(line), ' ');
  while (line.size() > screen_width) {
    // The last blank that leaves the row's text within the screen, past the indent; else a hard cut.
    const size_t blank = line.rfind(' ', screen_width);
    const size_t word_end = blank == std::string::npos ? blank : line.find_last_not_of(' ', blank);
    const size_t cut = word_end != std::string::npos && word_end >= indent.size() ? blank : screen_width;
    std::string row = line.substr(0, cut);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
    const size_t rest = line.find_first_not_of(' ', cut);
    line = rest == std::string::npos ? std::string() : indent + line.substr(rest);
  }
  if (!line.empty() || rows.empty()) rows.push_back(line);
  return rows;
}

std::string tidy_list_line(std::string line) {
  if (!line.empty() && !dot_at(line, 2) && !dot_at(line, 3)) line = "     " + trim_blanks(line);
  if (dot_at(line, 2)) line.insert(0, " ");  // a single-digit number under the two-digit ones
  if (line.find("Copyright") != std::string::npos) line.clear();
  return line;
}

std::string list_file_path(Kit& kit, const Door& door, std::string_view name) {
  return door.lists_folder.empty() ? host_path_of(kit, door.data_path + std::string(name))
                                   : host_path_within(door.lists_folder, name);
}

void show_list(Kit& kit, const Door& door, int entry) {
  clear_screen(kit);
  std::string name(entry_name(door.index, static_cast<size_t>(entry)));
  name.erase(name.find_last_not_of(' ') + 1);
  // A damaged record must not open some other file: only a bare file name is taken.
  if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    throw RunTimeFailure{error_number::bad_file_name, 130};
  const std::string path = list_file_path(kit, door, name);

  // Every kept line is shown: a list longer than the screen scrolls, none is dropped.
  std::vector<std::string> kept;
  const std::string text = at_location(130, [&] { return read_file(path); });
  for (const std::string& line : split_lines(text)) {
    std::string shown = tidy_list_line(line);
    if (!shown.empty()) kept.push_back(std::move(shown));
  }
  // A line wider than the screen goes on the next rows, so that no line is written over its tail.
  for (size_t i = 0; i < kept.size(); ++i)
    for (const std::string& row : list_line_rows(kept[i])) {
      if (i == 0)
        output(kit, row, {.fore = yellow, .newline = true, .centre = true});
      else
        output(kit, row, {.newline = true});
    }
  continue_prompt(kit);
}

}  // namespace velmor
