#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "door/door.h"
#include "kit/screen/centred_lines.h"
#include "kit/screen/output.h"
#include "kit/session/caller_input.h"
#include "kit/session/command_words.h"
#include "kit/session/file_display.h"
#include "kit/session/session_end.h"
#include "kit/session/startup.h"
#include "kit/session/terminal_detection.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

// Location numbers the door's own failures carry into the error file.
constexpr int16_t at_door_lines = 109;
constexpr int16_t at_data_path = 110;
constexpr int16_t at_title_screen = 112;
constexpr int16_t at_index_load = 113;

// Menu entries on one page before the choice prompt.
constexpr int16_t entries_per_page = 18;

enum class Choice { more, list_shown };

// A line of one of the door's own screens, centred on its row.
struct ScreenLine {
  std::string text;
  PcColour fore;
  int16_t row;
  bool markup = false;  // the text holds colour codes
};

// Writes a table of screen lines, each centred on its row (for a plain-text caller, on a line of its own).
void show_lines(Kit& kit, const std::vector<ScreenLine>& lines) {
  for (const ScreenLine& line : lines)
    output_centred_on_row(kit, line.text, {.fore = line.fore, .row = line.row, .markup = line.markup});
}

// The next line the door reads from the configuration file; empty once the file is at its end.
std::string door_config_line(Kit& kit) {
  ConfigFile& f = kit.config.file;
  if (!f.open) throw RunTimeFailure{error_number::bad_file_number, at_door_lines};
  return f.next < f.lines.size() ? f.lines[f.next++] : std::string();
}

}  // namespace

void read_door_configuration(Kit& kit, Door& door) {
  door_config_line(kit);  // a line the door reads and does not use
  door.data_path = trim_blanks(door_config_line(kit));
  kit.config.file = ConfigFile{};
  if (door.data_path.empty())
    throw RunTimeFailure{error_number::illegal_function_call, at_data_path};  // an empty path has no last character
  if (door.data_path.back() != '\\') door.data_path += '\\';
  // Each list is then found inside the folder, without matching the folder's own path again. A
  // folder that is not there yet is looked for again at each list.
  const std::string folder = host_path_of(kit, door.data_path);
  door.lists_folder = folder_exists(folder) ? folder : "";
}

namespace {

// The title screen; `while_read` runs once the screen is out, while the caller reads it.
void title_screen(Kit& kit, const std::function<void()>& while_read) {
  const std::string file = kit.session.ansi_flag ? "velmorg" : "velmor";
  at_location(at_title_screen, [&] { display_text_file(kit, file); });
  show_lines(kit, {{"A door for the Top Ten lists of your board", light_green, 16},
                   {"Lists gathered and told by @Vellimor@ and friends", yellow, 17, true},
                   {"Free for every sysop to run", light_cyan, 18},
                   {"Version " + kit.identity.version, yellow, 19, true},
                   {"Press any key to continue", light_magenta, 22}});
  kit.os.show_now();
  while_read();
  caller_input(kit, {.max_length = 1, .auto_return = true});
}

void page_top(Kit& kit) {
  clear_screen(kit);
  output(kit, header_line, {.row = 1, .col = 1, .newline = true, .centre = true, .markup = true});
  new_line(kit, 1);
}

[[noreturn]] void exit_screen(Kit& kit) {
  clear_screen(kit);
  show_lines(kit, {{"Vellimor's Top Ten - Version " + kit.identity.version, light_cyan, 3, true},
                   {"Thank you for reading along tonight", white, 5},
                   {"New lists arrive whenever the sysop finds them", light_green, 7}});
  new_line(kit, 1);
  show_lines(kit, {{"This Version Dedicated to the BBS Public", light_cyan, 9}});
  new_line(kit, 1);
  input_flush(kit, InputSide::both);
  session_end(kit, SessionEndReason::caller_left);
}

Choice choice_prompt(Kit& kit, Door& door) {
  door.page_lines = 0;
  new_line(kit, 1);
  output(kit, "Enter Number, Q to Quit or Press ENTER for More - Your Choice is -> ",
         {.fore = light_green, .centre = true});
  const std::string reply = caller_input(kit, {.echo_fore = light_cyan, .prompt_fore = yellow}).text;
  if (upper_case(reply) == "Q") exit_screen(kit);
  const double choice = leading_number_with_exponent(reply);
  if (reply.empty() || choice < 1 || choice > door.index.entry_count) {
    page_top(kit);
    return Choice::more;
  }
  const int entry = static_cast<int>(std::nearbyint(choice));  // halves to even
  show_list(kit, door, entry);
  door.start_entry = entry;
  return Choice::list_shown;
}

// One run of menu pages from the start entry to the last entry and its closing prompt.
void menu_run(Kit& kit, Door& door) {
  page_top(kit);
  if (door.start_entry == 0) door.start_entry = 1;
  door.page_lines = 0;
  for (int k = door.start_entry; k <= door.index.entry_count; ++k) {
    output(kit, menu_entry_line(k, entry_title(door.index, static_cast<size_t>(k))),
           {.newline = true, .centre = true, .markup = true});
    if (++door.page_lines >= entries_per_page && choice_prompt(kit, door) == Choice::list_shown) return;
  }
  door.start_entry = 1;
  choice_prompt(kit, door);
}

}  // namespace

std::string menu_entry_line(int k, std::string_view title) {
  const std::string number = "   " + std::to_string(k);
  std::string line = number.substr(number.size() - 3) + " - ";
  line += title;
  return line.substr(0, 79);
}

void run_door(Kit& kit, std::string_view command_line) {
  kit.identity = Identity{program_title, program_identifier, program_version};
  kit_startup(kit, command_line);
  Door door;
  clear_screen(kit);
  const bool force_ansi = has_command_word(kit.config.command_line, "/NA");
  terminal_detection(kit);
  if (force_ansi) {
    kit.session.ansi_flag = true;
    screen_write(kit.os.screen(), "ANSI forced on!\r\n");
  }
  read_door_configuration(kit, door);
  clear_screen(kit);
  // The index is read while the caller reads the title screen, so that the menu follows the key at
  // once. Where that read failed, or the file has changed by the key (velidx run from the sysop's
  // shell, say), it is read again after the key, and a failure is reported there as always.
  const std::string index_path = host_path_of(kit, list_index_name);
  std::optional<ListIndex> read_early;
  title_screen(kit, [&] {
    try {
      if (name_exists(index_path)) read_early = load_list_index(index_path);  // never made here
    } catch (...) {
      // read again, and reported, after the key
    }
  });
  if (read_early && file_stamp(index_path) != read_early->file) read_early.reset();
  door.index = read_early ? std::move(*read_early) : at_location(at_index_load, [&] {
    // velidx makes the index; a door that made an empty one would offer an empty menu
    if (!name_exists(index_path)) throw RunTimeFailure{error_number::file_not_found, 0};
    return load_list_index(index_path);
  });
  door.start_entry = 1;
  for (;;) menu_run(kit, door);
}

}  // namespace velmor
