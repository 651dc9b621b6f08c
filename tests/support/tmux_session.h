// A tmux server of the test's own (its socket in a fresh directory) with one session (80 x 25 unless
// told otherwise) that runs a command: a real terminal emulator in front of a program, whose screen
// the test reads back and at which it types keys.
#pragma once
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace velmor::test {

bool have_tmux();

// The size of a pane.
struct PaneSize {
  int cols = 80;
  int rows = 25;
};

struct TmuxSession {
  TempDir dir;  // the server's socket and tmux's answers
  std::string name;

  // Starts the command (a shell command line) in a session of that name, 80 x 25 unless told otherwise.
  TmuxSession(const std::string& command, const std::string& session_name, PaneSize size = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs tmux on this server; what it printed, "" when it failed.
  std::string tmux(const std::string& args) const;
  // The session's rows as text, without trailing blanks.
  std::vector<std::string> rows() const;
  // Types keys, named as tmux names them ("F10", "Up", "C-]", or plain text).
  void keys(const std::string& tmux_keys) const;
};

}  // namespace velmor::test
