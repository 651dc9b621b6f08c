// Byte movement shared by the caller-line drivers: a bounded receive buffer filled without
// blocking, and a send that waits for room without spinning and stops at a hang-up.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/send_wait.h"

namespace velmor {

// Bytes received from the caller and not yet read. Its size is fixed, so a caller who floods the
// line cannot grow the door's memory: when it is full, reading stops until the door drains it.
class ReceiveBuffer {
 public:
  bool empty() const { return begin_ == end_; }
  // The next byte, 0..255; the buffer must not be empty.
  int take();
  void clear() { begin_ = end_ = 0; }
  // Reads what the descriptor has ready, without blocking. False when the descriptor shows a
  // hang-up: end of file, a read error, POLLHUP, POLLERR or a closed descriptor.
  bool fill_from(int fd);

 private:
  static constexpr std::size_t capacity = 4096;
  std::array<unsigned char, capacity> bytes_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// Writes every byte to fd, waiting in poll() while the line has no room, serving what `wait.also`
// adds, and checking `wait.still_connected` after each second of waiting. False, with the rest
// unsent, once the line hangs up: EPIPE, EIO or another write error, POLLHUP, POLLERR, a hang-up
// signal, a lost connection, or `wait.until_ms` reached with bytes still unsent (a caller who reads
// slowly holds the node no longer than one who reads nothing).
bool send_all(int fd, std::string_view bytes, const SendWait& wait);

// The longest the door waits at its end for its last bytes to leave.
constexpr int drain_limit_ms = 1000;

// Waits, at most until drain_limit_ms after `last_send_ms` (a monotonic time), until the bytes sent
// on fd have been taken by the other side: BBS packages that see the door end throw away what it
// has not yet read. A socket's and a pipe's queue are measured; a pty tells the door nothing of what
// its master still holds, so there the wait runs to its limit. A hang-up ends it at once.
void drain_output(int fd, int64_t last_send_ms);

// The monotonic clock in milliseconds.
int64_t monotonic_now_ms();

}  // namespace velmor
