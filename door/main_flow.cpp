#include <cmath>

#include "door/door.h"
#include "kit/dropfiles/drop_text.h"
#include "kit/dropfiles/number_conversion.h"
#include "kit/screen/file_display.h"
#include "kit/screen/output.h"
#include "kit/session/caller_input.h"
#include "kit/session/session_end.h"
#include "kit/session/startup.h"
#include "kit/session/terminal_detection.h"
#include "platform/dos_path.h"
#include "platform/endings.h"

namespace velmor {
namespace {

// Location numbers the door's own failures carry into the error file.
constexpr int16_t at_door_lines = 109;
constexpr int16_t at_data_path = 110;
constexpr int16_t at_title_screen = 112;
constexpr int16_t at_index_load = 113;

enum class Choice { more, list_shown };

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
  if (door.data_path.empty()) throw RunTimeFailure{error_number::illegal_function_call, at_data_path};  // an empty path has no last character
  if (door.data_path.back() != '\\') door.data_path += '\\';
}

namespace {

void title_screen(Kit& kit) {
  std::string file = kit.session.ansi_flag == 0 ? "velmor" : "velmorg";
  at_location(at_title_screen, [&] { display_text_file(kit, file, 0, 1); });
  output(kit, "A door for the Top Ten lists of your board", 10, 0, 0, 0, 16, 1, 0, 1, 0, 0);
  output(kit, "Lists gathered and told by @Vellimor@ and friends", 14, 0, 0, 0, 17, 1, 0, 1, 0, 1);
  output(kit, "Free for every sysop to run", 11, 0, 0, 0, 18, 1, 0, 1, 0, 0);
  output(kit, "Version " + kit.identity.version, 14, 0, 0, 0, 19, 1, 0, 1, 0, 1);
  output(kit, "Press any key to continue", 13, 0, 0, 0, 22, 1, 0, 1, 0, 0);
  caller_input(kit, 1, 0, 0, 0, 1, "", 0, 0, 0, 0, 1);
}

void page_top(Kit& kit) {
  clear_screen(kit, 0);
  output(kit, std::string(header_line), 15, 0, 0, 0, 1, 1, 1, 1, 0, 1);
  new_line(kit, 1);
}

[[noreturn]] void exit_screen(Kit& kit) {
  clear_screen(kit, 0);
  output(kit, "Vellimor's Top Ten - Version " + kit.identity.version, 11, 0, 0, 0, 3, 1, 0, 1, 0, 1);
  output(kit, "Thank you for reading along tonight", 15, 0, 0, 0, 5, 1, 0, 1, 0, 0);
  output(kit, "New lists arrive whenever the sysop finds them", 10, 0, 0, 0, 7, 1, 0, 1, 0, 0);
  new_line(kit, 1);
  output(kit, "This Version Dedicated to the BBS Public", 11, 0, 0, 0, 9, 1, 0, 1, 0, 0);
  new_line(kit, 1);
  input_flush(kit, 0);
  session_end(kit, "Y");
}

Choice choice_prompt(Kit& kit, Door& door) {
  door.page_lines = 0;
  new_line(kit, 1);
  output(kit, "Enter Number, Q to Quit or Press ENTER for More - Your Choice is -> ", 10, 0, 0, 0, 0, 0, 0, 1, 0, 0);
  caller_input(kit, 0, 0, 11, 0, 0, "", 14, 0, 0, 0, 1);
  const std::string reply = kit.input.last_input;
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
    output(kit, menu_entry_line(k, door.index.titles[k]), 15, 0, 0, 0, 0, 0, 1, 1, 0, 1);
    if (++door.page_lines > 17 && choice_prompt(kit, door) == Choice::list_shown) return;
  }
  door.start_entry = 1;
  choice_prompt(kit, door);
}

}  // namespace

std::string menu_entry_line(int k, const std::string& title) {
  const std::string number = "   " + std::to_string(k);
  return (number.substr(number.size() - 3) + " - " + title).substr(0, 79);
}

void run_door(Kit& kit, std::string_view command_line) {
  kit.identity = Identity{program_title, program_identifier, program_version};
  kit_startup(kit, command_line);
  Door door;
  clear_screen(kit, 0);
  const bool force_ansi = kit.config.command_line.find("/NA") != std::string::npos;
  terminal_detection(kit);
  if (force_ansi) {
    kit.session.ansi_flag = flag_on;
    screen_write(kit.os.screen(), "ANSI forced on!\r\n");
  }
  read_door_configuration(kit, door);
  clear_screen(kit, 0);
  title_screen(kit);
  door.index = at_location(at_index_load, [&] {
    return load_list_index(host_path_of(kit, list_index_name));
  });
  door.start_entry = 1;
  for (;;) menu_run(kit, door);
}

}  // namespace velmor
