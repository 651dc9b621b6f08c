/*
 * Answers or refuses a command line by printing, and leaves it to the calling code to stop on the
 * returned value.
 */
#include "platform/program_questions.h"

#include <iostream>

namespace velmor {

bool answered_a_question(int argc, char** argv, const ProgramAnswers& answers) {
  if (argc != 2) return false;
  const std::string_view asked = argv[1];
  const bool help = asked == "--help" || asked == "-h";
  if (help) std::cout << answers.usage << '\n' << answers.help;
  if (asked == "--version") std::cout << answers.version << '\n';
  return help || asked == "--version";
}

std::string_view first_option_word(int argc, char** argv, int first) {
  // A lone "-" counts too; an empty argument does not, its first character being the terminator.
  for (int i = first; i < argc; ++i)
    if (argv[i][0] == '-') return argv[i];
  return "";
}

int refuse_command_line(std::string_view program, std::string_view problem, std::string_view usage) {
  // The usage must bring its own final line end, or "Try" runs on from it.
  std::cerr << program << ": " << problem << '\n' << usage << "Try '" << program << " --help' for more.\n";
  return 2;
}

}  // namespace velmor
