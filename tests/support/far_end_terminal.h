// The caller's terminal at the far end of a pty, a real terminal emulator: pyte (Debian's
// python3-pyte) run by tests/support/far_end_terminal.py, which decodes what the door sends as its
// terminal shows text, answers the cursor-position request, and types as its terminal sends keys.
#pragma once
#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmor::test {

// How the far end shows text, and who sits between it and the door.
enum class FarEndKind {
  utf8_terminal,
  cp437_terminal,
  utf8_terminal_behind_translating_host,  // the host decodes the door's bytes as CP437, re-encodes as UTF-8
};

struct FarEndOptions {
  FarEndKind kind = FarEndKind::utf8_terminal;
  bool answers = true;  // false: the terminal never answers the cursor-position request
};

// A screen as the emulator holds it: its rows' text (UTF-8) and every cell's colours and weight.
struct FarEndScreen {
  std::vector<std::string> rows;
  std::string looks;
  friend bool operator==(const FarEndScreen&, const FarEndScreen&) = default;
};

// The rows, for a test's failure message.
void PrintTo(const FarEndScreen& screen, std::ostream* out);

// Whether Debian's python3 with pyte is there to run the far end.
bool have_pyte();

struct FarEndTerminal {
  pid_t pid = -1;
  int commands = -1;  // to the emulator
  int answers = -1;   // from it

  // Starts the emulator on the pty's master side (the descriptor stays the test's as well).
  FarEndTerminal(int pty_master, FarEndOptions options);
  ~FarEndTerminal();
  FarEndTerminal(const FarEndTerminal&) = delete;
  FarEndTerminal& operator=(const FarEndTerminal&) = delete;

  // The caller types a text (UTF-8), sent as the terminal sends it.
  void type(const std::string& text);
  // True once the screen shows the text and the door has paused; false after some seconds.
  bool wait_for(const std::string& text);
  FarEndScreen screen();
  // Every byte the door sent to this far end.
  std::string received();

 private:
  std::string ask(const std::string& command);
};

}  // namespace velmor::test
