// The headless door's side of watching: a listening socket in the door's directory, named after
// the node, that offers the local screen to one watcher at a time, takes the watcher's keys as the
// local keyboard's, and runs the sysop's shell on the watcher's terminal.
//
// Only the door's own user is served (the socket is made for its owner alone, and every watcher's
// peer credentials are checked). The door never waits for a watcher: the screen goes out without
// waiting, and a watcher that cannot take it gets the whole screen again once it can. Screens that
// change quickly (a caller typing) go at most one every frame interval, each after the caller's
// echo: the picture may lag the caller a little, the caller's echo never waits for the picture.
#pragma once
#include <poll.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/descriptor.h"
#include "pure/key.h"
#include "pure/screen_model.h"

namespace velmor {

// The shortest time between two screens sent to the watcher.
constexpr int default_frame_interval_ms = 40;

struct WatchPoint {
  int frame_interval_ms = default_frame_interval_ms;
  Fd listening;
  Fd watcher;
  std::string path;  // the socket's file, absolute, removed at the close if it is still this one
  dev_t device = 0;
  ino_t inode = 0;
  uint64_t sent_changes = 0;  // the model's change count in the last screen the watcher got
  bool sent_cursor_visible = false;
  bool behind = false;  // the watcher lacks the screen: send it whole at the next chance
  Fd frame_timer;       // readable when a changed screen that waits for its turn may go
  bool timer_armed = false;
  int64_t last_frame_ms = 0;  // monotonic
  // The screen that waits for its turn, sent at the latest before the shell and at the close. It is
  // the platform's own model, which outlives the offer.
  const ScreenModel* waiting = nullptr;
};

// Offers the node's screen in the current directory; "" when offered, else why it is not.
std::string watch_open(WatchPoint& w, int node);
// Ends the offer, after the screen that waits for its turn, and removes the socket, unless something
// else has taken its name meanwhile.
void watch_close(WatchPoint& w);

// The descriptors a wait adds to its poll (none before the offer); at most three.
void watch_add_fds(const WatchPoint& w, pollfd* fds, nfds_t& count);
// The listening descriptor alone (none before the offer), for a send that waits for the caller: new
// watchers are taken then too, so that they never fill the socket's backlog; the watcher's own keys
// wait for the door's next read.
void watch_add_listening_fd(const WatchPoint& w, pollfd* fds, nfds_t& count);
// After the poll: takes a new watcher (or refuses it), lets one that hung up go, and notes that a
// waiting screen's turn has come (the next offer sends it).
void watch_serve(WatchPoint& w, const pollfd* fds, nfds_t count);

// Sends the screen when it changed since the watcher last got it, or, within the frame interval of
// the last one sent, keeps it waiting for its turn.
void watch_offer(WatchPoint& w, const ScreenModel& s);
// The watcher's next key, none when none is waiting; anything that is no key is passed over.
std::optional<Key> watch_read_key(WatchPoint& w);
void watch_flush_keys(WatchPoint& w);
void watch_beep(WatchPoint& w);
// Runs the shell on the watcher's terminal and waits until the watcher is back or gone, or a
// hang-up (the signal's descriptor, or the caller's line) cuts the wait short; at once when nobody
// watches.
void watch_shell(WatchPoint& w, int hangup_fd, int line_fd);

}  // namespace velmor
