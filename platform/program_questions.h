// The two questions a person asks a program at a terminal, --help and --version, answered on
// standard output before the program does anything else.
#pragma once
#include <string_view>

namespace velmor {

struct ProgramAnswers {
  std::string_view usage;    // the --help text
  std::string_view version;  // the --version line, without its line end
};

// True when the command line is exactly one of the questions, which has then been answered.
bool answered_a_question(int argc, char** argv, const ProgramAnswers& answers);

}  // namespace velmor
