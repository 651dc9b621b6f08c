// velmor --watch: the sysop's view of a node whose door has no terminal, from any terminal of the
// door's user, in the door's directory. The node's local screen and status lines are drawn as a
// door with a terminal draws them, and the sysop's keys act at the door as its local keyboard's do.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// Leaves the watcher; the PC delivers no such key to a door, so none is lost to it.
constexpr char leave_watch_key = 0x1d;  // Ctrl-]

// The nodes that can be watched from the current directory, one line each: the node, then its
// status line (who is on, the time left), or why it cannot be watched now. "" when there are none.
std::string watchable_nodes();

struct WatchEnd {
  int status = 0;       // the watcher's exit status
  std::string message;  // for the sysop, once the terminal is given back
};

// Watches the node until the sysop leaves (Ctrl-], or the terminal closes) or the door ends;
// leaving changes nothing for the door or the caller.
WatchEnd watch_node(std::string_view node);

}  // namespace velmor
