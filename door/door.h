// The door's own state for one run, and its operations on top of the kit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "list_index/loaded_index.h"

namespace velmor {

struct Door {
  std::string data_path;     // ends in "\" once start-up is done
  std::string lists_folder;  // the data path's folder on the host, once found there; "" until then
  ListIndex index;
  int start_entry = 0;
  int16_t page_lines = 0;
};

// The program's identity values and the menu's header line.
inline const std::string program_title = "Vellimor's Top Ten";
inline const std::string program_identifier = "VELMOR";
inline const std::string program_version = "3.0 ";
inline const std::string header_line = "~Vellimor's Top Ten~ ^-^ @The lists your board talks about@";

// The whole run: start-up, title screen, index load and the menu. Ends only by throwing
// ProgramExit (or RunTimeFailure, which main hands to the error routine).
[[noreturn]] void run_door(Kit& kit, std::string_view command_line);

// The door's two lines of the open configuration file, after the kit's: the data path, ending in
// "\\"; an empty one is error 5 at 110. The configuration file is closed afterwards, and the data
// path's folder is looked up on the host.
void read_door_configuration(Kit& kit, Door& door);

// Where the list file of the given name is on the host.
std::string list_file_path(Kit& kit, const Door& door, std::string_view name);

// Shows list number entry (1..entry count) and waits at the continue prompt.
void show_list(Kit& kit, const Door& door, int entry);

// A list line as the viewer shows it, or "" when it is dropped.
std::string tidy_list_line(std::string line);

// The rows a kept line takes on the screen: itself when it fits the 80 columns, else broken at
// blanks, the rows after the first indented under its text.
std::vector<std::string> list_line_rows(std::string line);

// The menu entry line of entry k: its last three digits, " - ", the title, cut to 79 characters.
std::string menu_entry_line(int k, std::string_view title);

}  // namespace velmor
