// velidx: the index builder. The sysop runs it in the door's directory, with the data path of the
// list files as its command line, after adding list files.
#include <iostream>
#include <string>
#include <string_view>

#include "indexer/index_builder.h"
#include "list_index/record.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/locked_file.h"
#include "platform/program_questions.h"

namespace {

constexpr std::string_view usage =
    "Usage: velidx FOLDER\n"
    "       velidx --help | --version\n";

constexpr std::string_view what_it_does =
    "Builds the list index tentrix.idx of the velmor door, in the current directory (the door's):\n"
    "every list file in FOLDER whose title (its first line) the index does not hold yet gets the\n"
    "next number in the door's menu, so running it again adds only new lists. FOLDER is a Linux\n"
    "path, or a DOS path mapped through VELMOR_DRIVE_<X>.\n"
    "\n"
    "Exit status: 0 done; 1 some list files could not be read, or none were there;\n"
    "2 the index could not be opened or written. See velidx(1).\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace velmor;
  if (answered_a_question(argc, argv, {.usage = usage, .help = what_it_does, .version = "velidx 3.0"})) return 0;
  // A folder's name never starts with "-": such a word is an option velidx does not know.
  if (const std::string_view option = first_option_word(argc, argv, 1); !option.empty())
    return refuse_command_line("velidx", "unknown option " + std::string(option), usage);
  treat_file_size_limit_as_failure();
  // Erase and home, as the console driver's clear does; only a terminal is cleared.
  if (standard_output_is_terminal()) std::cout << "\x1b[2J\x1b[H" << std::flush;

  std::string command_line;
  for (int i = 1; i < argc; ++i) command_line += (i > 1 ? " " : "") + std::string(argv[i]);
  const std::string data_path = data_path_from_command_line(command_line);
  if (data_path.empty()) {
    std::cout << "Missing path to data files\n";
    return 0;
  }
  return exit_status(build_index(host_path(data_path), list_index_name, {std::cout, std::cerr}));
}
