/*
 * Runs a terminal emulator as a child process at the far end of a pty and asks it questions for a
 * test. The constructor starts it with the pty master on descriptor 3 and a pipe each way on its
 * standard input and output. The other methods pass through ask(), which sends one command line
 * and blocks for one answer line, so the two sides stay in step. Text and screens cross the pipes
 * as hex, which keeps line ends and spaces in them from breaking that framing.
 */
#include "support/far_end_terminal.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace velmor::test {
namespace {

// Debian's own interpreter, which sees python3-pyte whatever else is first on the PATH.
const std::string python = "/usr/bin/python3";

std::string hex_of(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // The cast comes first because a plain char may be negative, and shifting that would give an
    // index outside the digits.
    out.push_back(digits[static_cast<uint8_t>(c) >> 4]);
    out.push_back(digits[static_cast<uint8_t>(c) & 15]);
  }
  return out;
}

// Takes digits in pairs, so "410a" gives "A" and a line feed; a last odd digit is dropped, and an
// empty answer gives an empty string.
std::string bytes_of(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace

void PrintTo(const FarEndScreen& screen, std::ostream* out) {
  for (const std::string& row : screen.rows) *out << "\n|" << row << "|";
}

bool have_pyte() { return std::system((python + " -c 'import pyte' >/dev/null 2>&1").c_str()) == 0; }

FarEndTerminal::FarEndTerminal(int pty_master, FarEndOptions options) {
  int to_far_end[2], from_far_end[2];
  // Close-on-exec keeps the emulator from inheriting the test's pipe ends; were it to hold the
  // write end of its own commands, closing ours would never end it.
  if (::pipe2(to_far_end, O_CLOEXEC) != 0 || ::pipe2(from_far_end, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> args{python, VELMOR_FAR_END_SCRIPT, "--charset",
                                options.kind == FarEndKind::cp437_terminal ? "cp437" : "utf8"};
  if (options.kind == FarEndKind::utf8_terminal_behind_translating_host) args.push_back("--translating-host");
  if (!options.answers) args.push_back("--silent");
  // These pointers lead into args, so args must not change from here until the exec.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid = ::fork();
  if (pid == 0) {
    ::dup2(to_far_end[0], 0);
    ::dup2(from_far_end[1], 1);
    // Descriptor 3 is filled last because a pipe end may have that number until it has been copied
    // to 0 or 1.
    if (pty_master == 3)
      ::fcntl(3, F_SETFD, 0);  // dup2 onto itself would leave it closed at exec
    else
      ::dup2(pty_master, 3);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(to_far_end[0]);
  ::close(from_far_end[1]);
  commands = to_far_end[1];
  answers = from_far_end[0];
}

FarEndTerminal::~FarEndTerminal() {
  ::close(commands);  // the end of its commands ends the emulator
  ::close(answers);
  // Waits only after both pipes are closed, since the emulator would otherwise still be waiting
  // for a command.
  if (pid > 0) ::waitpid(pid, nullptr, 0);
}

// Returns an empty string when the command is not written whole, and whatever had arrived when the
// answers end before a line feed.
std::string FarEndTerminal::ask(const std::string& command) {
  const std::string line = command + "\n";
  if (::write(commands, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
  std::string answer;
  char c;
  while (::read(answers, &c, 1) == 1 && c != '\n') answer.push_back(c);
  return answer;
}

void FarEndTerminal::type(const std::string& text) { ask("type " + hex_of(text)); }

bool FarEndTerminal::wait_for(const std::string& text) { return ask("wait " + hex_of(text)) == "ok"; }

// The answer is two hex words, rows then looks; an empty answer leaves both empty.
FarEndScreen FarEndTerminal::screen() {
  std::istringstream answer(ask("screen"));
  std::string rows_hex, looks_hex;
  answer >> rows_hex >> looks_hex;
  FarEndScreen s;
  std::istringstream rows(bytes_of(rows_hex));
  for (std::string row; std::getline(rows, row);) s.rows.push_back(row);
  s.looks = bytes_of(looks_hex);
  return s;
}

std::string FarEndTerminal::received() { return bytes_of(ask("bytes")); }

}  // namespace velmor::test
