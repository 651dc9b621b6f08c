// The headless door's side of watching: a listening socket in the door's directory, named after
// the node, that offers the local screen to one watcher at a time, takes the watcher's keys as the
// local keyboard's, and runs the sysop's shell on the watcher's terminal.
//
// Only the door's own user is served (the socket is made for its owner alone, and every watcher's
// peer credentials are checked). The door never waits for a watcher: the screen goes out without
// waiting, and a watcher that cannot take it gets the whole screen again once it can.
#pragma once
#include <poll.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/descriptor.h"
#include "pure/screen_model.h"

namespace velmor {

struct WatchPoint {
  Fd listening;
  Fd watcher;
  std::string path;  // the socket's file, absolute, removed at the close if it is still this one
  dev_t device = 0;
  ino_t inode = 0;
  uint64_t sent_changes = 0;  // the model's change count in the last screen the watcher got
  bool sent_cursor_visible = false;
  bool behind = false;        // the watcher lacks the screen: send it whole at the next chance
};

// Offers the node's screen in the current directory; "" when offered, else why it is not.
std::string watch_open(WatchPoint& w, int node);
// Ends the offer and removes the socket, unless something else has taken its name meanwhile.
void watch_close(WatchPoint& w);

// The descriptors a wait adds to its poll (none before the offer); at most two.
void watch_add_fds(const WatchPoint& w, pollfd* fds, nfds_t& count);
// The listening descriptor alone (none before the offer), for a send that waits for the caller: new
// watchers are taken then too, so that they never fill the socket's backlog; the watcher's own keys
// wait for the door's next read.
void watch_add_listening_fd(const WatchPoint& w, pollfd* fds, nfds_t& count);
// After the poll: takes a new watcher (or refuses it) and lets one that hung up go.
void watch_serve(WatchPoint& w, const pollfd* fds, nfds_t count);

// Sends the screen when it changed since the watcher last got it.
void watch_offer(WatchPoint& w, const ScreenModel& s);
// The watcher's next key, "" when none; anything that is no key is passed over.
std::string watch_read_key(WatchPoint& w);
void watch_flush_keys(WatchPoint& w);
void watch_beep(WatchPoint& w);
// Runs the shell on the watcher's terminal and waits until the watcher is back or gone, or a
// hang-up (the signal's descriptor, or the caller's line) cuts the wait short; at once when nobody
// watches.
void watch_shell(WatchPoint& w, int hangup_fd, int line_fd);

}  // namespace velmor
