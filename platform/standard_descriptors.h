// Descriptors 0, 1 and 2 as the door found them. A BBS may start the door with one of them closed;
// the next file the door opened would then take its number (and the caller's line would be that
// file), so each closed one is given /dev/null before anything else is opened.
#pragma once

namespace velmor {

struct ClosedStandardHandles {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens /dev/null on each of descriptors 0 to 2 that is closed; which ones were.
ClosedStandardHandles reopen_closed_standard_handles();

}  // namespace velmor
