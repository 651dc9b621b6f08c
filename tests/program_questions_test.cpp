// The two programs answer --help and --version on standard output and do nothing else: neither
// word is taken as a configuration file or a folder of lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace velmor {
namespace {

struct Answer {
  std::string out;
  int status = -1;
};

// Runs the program in an empty directory, so that anything it wrote would show.
Answer ask(const std::string& program, const std::string& question, const TempDir& dir) {
  const std::string command = "cd '" + dir.path.string() + "' && '" + program + "' " + question + " 2>&1";
  Answer a;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return a;
  char buf[512];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) a.out.append(buf, n);
  a.status = ::pclose(p);
  return a;
}

TEST(ProgramQuestions, HelpAndVersionAnswerAndTouchNothing) {
  struct Case {
    const char* program;
    const char* question;
    const char* starts;
  };
  const Case cases[] = {
      {VELMOR_BIN_DIR "/door/velmor", "--help", "Usage: velmor CONFIG"},
      {VELMOR_BIN_DIR "/door/velmor", "--version", "velmor 3.0\n"},
      {VELMOR_BIN_DIR "/indexer/velidx", "--help", "Usage: velidx FOLDER"},
      {VELMOR_BIN_DIR "/indexer/velidx", "--version", "velidx 3.0\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const Answer a = ask(c.program, c.question, dir);
    EXPECT_EQ(a.status, 0) << c.program << " " << c.question;
    EXPECT_EQ(a.out.rfind(c.starts, 0), 0u) << c.program << " " << c.question << ": " << a.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << c.program << " " << c.question;
  }
}

}  // namespace
}  // namespace velmor
