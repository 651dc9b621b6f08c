#include "platform/line_io.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/line_driver.h"

namespace velmor {
namespace {

constexpr short hangup_events = POLLHUP | POLLERR | POLLNVAL;

// At most PIPE_BUF bytes a write: after POLLOUT a pipe takes that much without blocking.
constexpr std::size_t write_chunk = 4096;

// How long a send waits for room before it asks again whether the caller is still there.
constexpr int send_wait_ms = 1000;

bool would_block(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

int64_t monotonic_now_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * int64_t{1000} + ts.tv_nsec / 1000000;
}

}  // namespace

int ReceiveBuffer::take() {
  const int c = bytes_[begin_++];
  if (begin_ == end_) clear();
  return c;
}

bool ReceiveBuffer::fill_from(int fd) {
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) < 0) return errno == EINTR;
  if (p.revents & hangup_events) return false;
  if (!(p.revents & POLLIN)) return true;
  if (end_ == capacity && begin_ > 0) {
    std::memmove(bytes_.data(), bytes_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == capacity) return true;
  const ssize_t n = ::read(fd, bytes_.data() + end_, capacity - end_);
  if (n > 0) end_ += static_cast<std::size_t>(n);
  return n > 0 || (n < 0 && would_block(errno));
}

bool send_all(int fd, std::string_view bytes, const std::function<bool()>& still_connected, int stall_limit_ms) {
  int64_t last_taken = monotonic_now_ms();
  while (!bytes.empty()) {
    if (hangup_signal_seen()) return false;
    const int64_t stalled = monotonic_now_ms() - last_taken;
    if (stalled >= stall_limit_ms) return false;
    pollfd p[2] = {{fd, POLLOUT, 0}, {hangup_signal_fd(), POLLIN, 0}};
    const int wait_ms = static_cast<int>(std::min<int64_t>(send_wait_ms, stall_limit_ms - stalled));
    if (::poll(p, 2, wait_ms) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (p[0].revents & hangup_events) return false;
    if (!(p[0].revents & POLLOUT)) {
      if (!still_connected()) return false;
      continue;
    }
    const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), write_chunk));
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      last_taken = monotonic_now_ms();
    }
    if (n < 0 && !would_block(errno)) return false;
  }
  return true;
}

}  // namespace velmor
