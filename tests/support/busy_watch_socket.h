// A node's watch socket whose backlog is full, as a door held up in a long send leaves it when
// listings and watchers queue up: a listening socket that never accepts, with its one place taken.
#pragma once
#include <string>

#include "platform/descriptor.h"

namespace velmor::test {

struct BusyWatchSocket {
  Fd listening;  // bound to the path, listening with a backlog of none
  Fd queued;     // the connection that fills the backlog, never accepted
};

// Makes one at the path (relative to the current directory, or absolute); both descriptors are
// closed (and the file is left behind, as by a killed door) when it goes.
BusyWatchSocket make_busy_watch_socket(const std::string& path);

}  // namespace velmor::test
