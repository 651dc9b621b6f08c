// The sysop's side of the door on Linux: where the local screen model is shown and the local keys
// come from. The sysop's own terminal, a watcher on the node's watch point (a headless door), or
// nothing at all (headless, before or without a watch point).
#pragma once
#include <poll.h>

#include <memory>
#include <optional>
#include <string>

#include "pure/key.h"
#include "pure/screen_model.h"

namespace velmor {

enum class LocalConsoleKind { host_terminal, watch_point, none };

// The most descriptors a console adds to a wait: the watch point's listening socket, its watcher
// and the timer of a screen that waits for its turn.
inline constexpr nfds_t most_wait_fds = 3;

class LocalConsole {
 public:
  virtual ~LocalConsole() = default;
  virtual LocalConsoleKind kind() const = 0;
  // Shows what changed in the model since it was last shown.
  virtual void draw(const ScreenModel& s) = 0;
  // The next key as the PC delivers it, or none when none is waiting. Never blocks.
  virtual std::optional<Key> read_key() = 0;
  virtual void flush_keys() = 0;
  virtual void beep() = 0;
  // The descriptors a wait adds to its poll (at most most_wait_fds), and what the console does with them
  // once the poll has answered.
  virtual void add_wait_fds(pollfd* fds, nfds_t& count) = 0;
  virtual void serve(const pollfd* fds, nfds_t count) = 0;
  // The descriptors a send to the caller adds while it waits for room (at most two), served by
  // serve() as well: what must not wait for a caller who has stopped reading.
  virtual void add_send_wait_fds(pollfd* fds, nfds_t& count) = 0;
  // Runs the sysop's shell here and takes the console back. A hang-up (the signal's descriptor, or
  // the caller's line) may cut short the wait for a watcher's shell.
  virtual void run_shell(const ScreenModel& s, int hangup_fd, int line_fd) = 0;
  // The door serves a caller of the node on its line (not the sysop at the board); a console that
  // cannot show the screen says so meanwhile.
  virtual void note_caller_served(int node) = 0;
};

// Takes over the terminal on the standard handles; nullptr when there is none to take. The
// terminal is restored when the console is destroyed, on every way out.
std::unique_ptr<LocalConsole> open_host_terminal_console();

// The node's screen offered in the current directory, or why it cannot be.
struct WatchPointOffer {
  std::unique_ptr<LocalConsole> console;  // nullptr when it is not offered
  std::string problem;
};
// The offer ends, and its socket is removed, when the console is destroyed.
WatchPointOffer offer_watch_point(int node);

// A console that shows nothing and has no keys.
std::unique_ptr<LocalConsole> make_no_console();

}  // namespace velmor
