/*
 * Matches a lone argument exactly and prints the reply; with another argument count or text it
 * prints nothing and returns false.
 */
#include "platform/program_questions.h"

#include <iostream>

namespace velmor {

bool answered_a_question(int argc, char** argv, const ProgramAnswers& answers) {
  if (argc != 2) return false;
  const std::string_view asked = argv[1];
  if (asked == "--help") std::cout << answers.usage;
  if (asked == "--version") std::cout << answers.version << '\n';
  return asked == "--help" || asked == "--version";
}

}  // namespace velmor
