/*
 * Builds one poll() set from the given descriptors and reports by position which answered; when
 * poll() fails or a signal interrupts it, every ready flag stays false.
 */
#include "platform/input_wait.h"

#include <poll.h>

#include <cerrno>
#include <cstddef>

namespace velmor {

InputWait wait_for_input(std::initializer_list<int> fds, int wait_ms) {
  std::vector<pollfd> polled;
  for (const int fd : fds) polled.push_back({fd, POLLIN, 0});
  InputWait wait{.ready = std::vector<bool>(polled.size(), false)};
  if (::poll(polled.data(), polled.size(), wait_ms) < 0) {
    wait.failed = errno != EINTR;
    return wait;
  }
  for (std::size_t i = 0; i < polled.size(); ++i) wait.ready[i] = polled[i].revents != 0;
  return wait;
}

}  // namespace velmor
