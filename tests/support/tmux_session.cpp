/*
 * Drives a private tmux server through shell command lines, each catching its output in a file
 * that the next one overwrites.
 */
#include "support/tmux_session.h"

#include <cstdlib>
#include <sstream>

namespace velmor::test {

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The escaped semicolon reaches tmux as its own separator, so one call both starts the session and
// sets the option.
TmuxSession::TmuxSession(const std::string& command, const std::string& session_name, PaneSize size)
    : name(session_name) {
  // The pane stays when the program ends, so that its last words can be read.
  tmux("new-session -d -s " + name + " -x " + std::to_string(size.cols) + " -y " + std::to_string(size.rows) + " \"" +
       command + "\" \\; set-option -g remain-on-exit on");
}

// Runs before `dir` is removed, while the socket is still there to reach the server.
TmuxSession::~TmuxSession() { tmux("kill-server"); }

std::string TmuxSession::tmux(const std::string& args) const {
  const std::string out = (dir.path / "tmux.out").string();
  // Unsetting TMUX, the socket path and the empty configuration keep this server apart from one
  // the tests may run inside.
  const std::string command = "env -u TMUX tmux -u -S '" + (dir.path / "socket").string() + "' -f /dev/null " + args +
                              " >'" + out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return dir.read("tmux.out");
}

std::vector<std::string> TmuxSession::rows() const {
  std::vector<std::string> out;
  std::istringstream in(tmux("capture-pane -p -t " + name));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

void TmuxSession::keys(const std::string& tmux_keys) const { tmux("send-keys -t " + name + " " + tmux_keys); }

}  // namespace velmor::test
