#include "watch/watcher.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/host_terminal.h"
#include "platform/input_wait.h"
#include "platform/line_driver.h"
#include "platform/terminal_check.h"
#include "platform/watch_socket.h"
#include "pure/cp437.h"
#include "pure/watch_messages.h"

namespace velmor {
namespace {

// A door sends its screen at its next wait, within a second unless it is pausing.
constexpr int first_screen_wait_ms = 10000;
constexpr int listing_wait_ms = 2000;

// A door that takes no connection is held up (a stalled caller, or watchers queued up).
const std::string busy_text = "the door takes no connection now";

// The door's first message on a new connection; "" when none came in time.
std::string first_message(int fd, int wait_ms) {
  std::string message;
  if (wait_for_input({fd}, wait_ms).ready[0] && receive_message(fd, message) == Receipt::message) return message;
  return "";
}

// Row 24 of a screen without its trailing blanks, in UTF-8.
std::string status_line_of(const ScreenModel& s) {
  std::string row = screen_row_text(s, 24);
  row.erase(row.find_last_not_of(' ') + 1);
  std::string out;
  for (const char c : row) append_glyph_utf8(out, static_cast<uint8_t>(c));
  return out;
}

// One line of the listing for a socket in the directory; "" for one whose door is gone.
std::string listing_line(const std::string& file_name, const std::string& node) {
  const WatchConnection c = connect_watcher(file_name);
  if (c.failure == ConnectFailure::not_permitted) return node + "  (another user's door)\n";
  if (c.failure == ConnectFailure::busy) return node + "  (busy: " + busy_text + ")\n";
  if (c.failure != ConnectFailure::none) return "";
  const std::string message = first_message(c.fd.fd, listing_wait_ms);
  ScreenModel s;
  if (take_screen_message(message, s)) return node + "  " + status_line_of(s) + "\n";
  const std::string reason = reason_of_message(message);
  return node + "  (" + (reason.empty() ? "no answer" : reason) + ")\n";
}

// Why a node cannot be watched, in the sysop's words.
std::string not_offered(std::string_view node, const std::string& name, const WatchConnection& c) {
  const std::string what = "node " + std::string(node) + ": ";
  if (c.failure == ConnectFailure::no_such_socket)
    return what + "no door offers " + name + " in this directory (velmor --watch lists those that do)";
  if (c.failure == ConnectFailure::door_gone) return what + "the door that made " + name + " has gone";
  if (c.failure == ConnectFailure::busy) return what + "busy: " + busy_text + "; try again";
  return what + "cannot connect to " + name + ": " + c.system_text;
}

enum class Outcome { watching, left, door_ended };

struct Watch {
  int fd;
  std::string node;
  ScreenModel model;
  HostTerminal* terminal;
};

// The sysop's shell, on this terminal, while the door waits for it.
void shell_for_the_door(Watch& w) {
  host_suspend(*w.terminal);
  host_write_note(*w.terminal, "\r\nNode " + w.node + " waits while you are in the shell; leave it to go back.\r\n");
  run_command_interpreter();
  host_resume(*w.terminal);
  send_message(w.fd, std::string(1, watch_kind::back));
}

// Takes every message the door has sent.
Outcome take_messages(Watch& w) {
  std::string message;
  for (;;) {
    switch (receive_message(w.fd, message)) {
      case Receipt::none_waiting: return Outcome::watching;
      case Receipt::gone: return Outcome::door_ended;
      case Receipt::message: break;
    }
    if (take_screen_message(message, w.model)) continue;
    if (message == std::string(1, watch_kind::beep)) host_beep(*w.terminal);
    if (message == std::string(1, watch_kind::shell)) shell_for_the_door(w);
  }
}

// Passes the sysop's keys on; a key the door cannot take at once is dropped, as a full PC
// keyboard buffer drops it.
Outcome pass_keys(Watch& w) {
  while (const std::optional<Key> key = host_read_key(*w.terminal)) {
    if (*key == Key::character(leave_watch_key)) return Outcome::left;
    send_message(w.fd, key_message(*key));
  }
  return Outcome::watching;
}

// Draws, waits for the door or the sysop, and serves whichever spoke, until one side ends.
Outcome watch_until_the_end(Watch& w) {
  for (;;) {
    host_draw(*w.terminal, w.model);
    if (wait_for_input({w.fd, host_key_fd(*w.terminal), hangup_signal_fd()}, -1).failed) return Outcome::left;
    if (hangup_signal_seen()) return Outcome::left;
    if (const Outcome o = take_messages(w); o != Outcome::watching) {
      host_draw(*w.terminal, w.model);
      return o;
    }
    if (const Outcome o = pass_keys(w); o != Outcome::watching) return o;
  }
}

}  // namespace

std::string watchable_nodes() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error))
    if (entry.is_socket(error) && !node_of_socket_name(entry.path().filename().string()).empty())
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += listing_line(name, node_of_socket_name(name));
  return out;
}

WatchEnd watch_node(std::string_view node) {
  const std::string name = watch_socket_name(node);
  if (name.empty()) return {2, "velmor --watch: \"" + std::string(node) + "\" names no node"};
  if (const std::string problem = local_screen_problem(); !problem.empty()) return {1, "velmor --watch: " + problem};
  const WatchConnection c = connect_watcher(name);
  if (c.failure != ConnectFailure::none) return {1, "velmor --watch: " + not_offered(node, name, c)};
  Watch w{c.fd.fd, std::string(node), ScreenModel{}, nullptr};
  const std::string first = first_message(c.fd.fd, first_screen_wait_ms);
  if (!take_screen_message(first, w.model)) {
    const std::string reason = reason_of_message(first);
    return {1, "velmor --watch: node " + w.node + ": " + (reason.empty() ? "the door did not answer" : reason)};
  }
  install_hangup_signals();
  Outcome outcome = Outcome::left;
  {
    auto terminal = open_host_terminal({.cursor_at_the_end = CursorAtTheEnd::below_the_screen});
    if (!terminal) return {1, "velmor --watch: this terminal cannot show the node's screen"};
    w.terminal = terminal.get();
    outcome = watch_until_the_end(w);
  }
  if (outcome == Outcome::door_ended) return {0, "The visit on node " + w.node + " has ended."};
  return {0, "Left node " + w.node + "; the visit goes on."};
}

}  // namespace velmor
