// How a send to the caller waits for room on the line: until when it may go on, and what else it
// serves meanwhile, so that a caller who reads slowly or not at all holds up nothing but the send.
#pragma once
#include <poll.h>

#include <cstdint>
#include <functional>

namespace velmor {

// Descriptors a send adds to its wait, and what is done with those that answered: the sysop's watch
// socket, whose new watchers are taken (and shown the screen) while the caller holds the send up.
// Empty functions: nothing besides the line.
struct SendWaitAlso {
  std::function<void(pollfd*, nfds_t&)> add_fds;  // adds at most two
  std::function<void(const pollfd*, nfds_t)> serve;
};

struct SendWait {
  std::function<bool()> still_connected;  // asked after each second of waiting
  int64_t until_ms = 0;                   // monotonic: the send gives up then, however much was taken
  const SendWaitAlso* also = nullptr;
};

}  // namespace velmor
