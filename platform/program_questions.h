// What a person asks a program at a terminal, --help (or -h) and --version, answered on standard
// output before the program does anything else; and a command line the program cannot take,
// refused with the usage on standard error, before anything is opened or written.
#pragma once
#include <string_view>

namespace velmor {

struct ProgramAnswers {
  std::string_view usage;    // the forms of the command line: the start of --help, and a misuse's reminder
  std::string_view help;     // the rest of the --help text: what the program does, and its options
  std::string_view version;  // the --version line, without its line end
};

// True when the command line is exactly one of the questions, which has then been answered.
bool answered_a_question(int argc, char** argv, const ProgramAnswers& answers);

// The first word from argv[first] on that starts with "-": an option the program does not know,
// which no BBS means as a file's name; "" when there is none.
std::string_view first_option_word(int argc, char** argv, int first);

// Says on standard error what is wrong with the command line, then the usage; the exit status of a
// misuse, 2.
int refuse_command_line(std::string_view program, std::string_view problem, std::string_view usage);

}  // namespace velmor
