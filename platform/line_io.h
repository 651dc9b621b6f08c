// Byte movement shared by the caller-line drivers: a bounded receive buffer filled without
// blocking, and a send that waits for room without spinning and stops at a hang-up.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

// A pty tells the door nothing of what its master still holds, so there the door lingers after its
// last send, for a host that reads on, this long plus the time its bytes take at the line's speed.
constexpr int pty_linger_ms = 100;

// How a drain at the door's end ended.
enum class DrainEnd { taken, lingered, limit_reached, hung_up };

// How long after its last send, with `backlog_bytes` still to go at `bits_per_second` (0: not known),
// the door's end waits at most: drain_limit_ms where the queue can be measured, else the linger and
// the backlog's time, never longer than drain_limit_ms.
int drain_wait_ms(bool queue_measured, std::size_t backlog_bytes, int64_t bits_per_second);

// Of `backlog_bytes` sent, what a caller at `bits_per_second` has not yet had `elapsed_ms` later (none
// when the speed is not known: then only the last send counts).
std::size_t still_on_the_way(std::size_t backlog_bytes, int64_t elapsed_ms, int64_t bits_per_second);

// Waits, at most drain_wait_ms after `last_send_ms` (a monotonic time), until the bytes sent on fd
// have been taken by the other side: BBS packages that see the door end throw away what it has not
// yet read. A socket's, a pipe's and a serial device's queue are measured; on a pty the wait is the
// linger and the backlog's time at the caller's speed (else the line's). A hang-up ends it at once.
DrainEnd drain_output(int fd, int64_t last_send_ms, std::size_t backlog_bytes, int32_t caller_speed);

// Turns off a TCP socket's holding back of small writes for the ACK of the last (Nagle): the door
// sends each screen in one write, and a held-back echo or cursor placement waits for the caller's
// delayed ACK. Whether it held them back before, to give back at the end; none for a descriptor that
// is no TCP socket.
std::optional<bool> send_without_delay(int fd);
void restore_send_delay(int fd, bool delayed);

// The monotonic clock in milliseconds.
int64_t monotonic_now_ms();

}  // namespace velmor
