// The two programs answer --help and --version on standard output and do nothing else: neither
// word is taken as a configuration file or a folder of lists. A command line they cannot take is
// refused with the usage on standard error and status 2, and nothing is written either.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace velmor {
namespace {

struct Answer {
  std::string out, err;
  int status = -1;
};

std::string read_all(const std::filesystem::path& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

// Runs the program in an empty directory with standard output and error kept apart, outside it.
Answer run_apart(const std::string& program, const std::string& args, const TempDir& dir) {
  const TempDir outputs;
  const std::filesystem::path out = outputs.path / "out", err = outputs.path / "err";
  const std::string command = "cd '" + dir.path.string() + "' && '" + program + "' " + args + " >'" + out.string() +
                              "' 2>'" + err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  return {read_all(out), read_all(err), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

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

TEST(ProgramQuestions, HelpSaysWhatTheProgramDoesAndTheDoorsHelpListsTheSysopsKeys) {
  struct Case {
    const char* program;
    const char* question;
    std::vector<std::string> holds;
  };
  const Case cases[] = {
      {VELMOR_BIN_DIR "/door/velmor", "--help", {"a BBS door", "--check CONFIG", "F10", "Alt-X, Alt-N", "Up, Down"}},
      {VELMOR_BIN_DIR "/door/velmor", "-h", {"Usage: velmor CONFIG", "a BBS door", "F5", "F8"}},
      {VELMOR_BIN_DIR "/indexer/velidx", "--help", {"Builds the list index tentrix.idx", "Exit status"}},
      {VELMOR_BIN_DIR "/indexer/velidx", "-h", {"Usage: velidx FOLDER", "Builds the list index"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const Answer a = run_apart(c.program, c.question, dir);
    EXPECT_EQ(a.status, 0) << c.program << " " << c.question;
    EXPECT_EQ(a.err, "") << c.program << " " << c.question;
    for (const std::string& text : c.holds)
      EXPECT_NE(a.out.find(text), std::string::npos) << c.program << " " << c.question << " lacks " << text;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << c.program << " " << c.question;
  }
}

// An option the program does not know, anywhere on the line, and --check without its file: the
// problem and the usage on standard error, status 2, and no TAMBLN.ERR or index in the directory.
TEST(ProgramQuestions, MisusedCommandLineIsRefusedWithTheUsageAndWritesNothing) {
  struct Case {
    const char* program;
    const char* args;
    const char* problem;
  };
  const Case cases[] = {
      {VELMOR_BIN_DIR "/door/velmor", "-x", "velmor: unknown option -x\n"},
      {VELMOR_BIN_DIR "/door/velmor", "--config node1.cfg", "velmor: unknown option --config\n"},
      {VELMOR_BIN_DIR "/door/velmor", "node1.cfg /FD --local", "velmor: unknown option --local\n"},
      {VELMOR_BIN_DIR "/door/velmor", "--check", "velmor: --check needs the node's configuration file\n"},
      {VELMOR_BIN_DIR "/door/velmor", "--check /FD", "velmor: --check needs the node's configuration file\n"},
      {VELMOR_BIN_DIR "/door/velmor", "--check -v node1.cfg", "velmor: --check needs the node's configuration file\n"},
      {VELMOR_BIN_DIR "/door/velmor", "--watch 1 2", "velmor: --watch takes one node at most\n"},
      {VELMOR_BIN_DIR "/door/velmor", "--watch -1", "velmor: unknown option -1\n"},
      {VELMOR_BIN_DIR "/indexer/velidx", "--lists /srv/bbs/lists", "velidx: unknown option --lists\n"},
      {VELMOR_BIN_DIR "/indexer/velidx", "/srv/bbs/lists -q", "velidx: unknown option -q\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const Answer a = run_apart(c.program, c.args, dir);
    const std::string name = std::filesystem::path(c.program).filename().string();
    EXPECT_EQ(a.status, 2) << name << " " << c.args;
    EXPECT_EQ(a.out, "") << name << " " << c.args;
    EXPECT_EQ(a.err.rfind(c.problem, 0), 0u) << name << " " << c.args << ": " << a.err;
    EXPECT_NE(a.err.find("Usage: " + name), std::string::npos) << name << " " << c.args << ": " << a.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << name << " " << c.args;
  }
}

}  // namespace
}  // namespace velmor
