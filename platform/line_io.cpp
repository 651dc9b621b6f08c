#include "platform/line_io.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// How long a send waits for room before it asks again whether the caller is still there.
constexpr int send_wait_ms = 1000;

bool would_block(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }


// Unix 98 pty slaves have majors 136 to 143.
bool is_pty(const struct stat& st) { return major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143; }

// How often a drain looks at the queue again.
constexpr int drain_step_ms = 5;

// Bytes sent on fd that the other side has not taken yet; -1 when the descriptor cannot say.
int queued_bytes(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 0;
  int n = 0;
  if (S_ISSOCK(st.st_mode)) return ::ioctl(fd, SIOCOUTQ, &n) == 0 ? n : -1;
  if (S_ISFIFO(st.st_mode)) return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
  if (S_ISCHR(st.st_mode) && !is_pty(st)) return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : -1;
  return -1;
}

// True when a descriptor a send waits on besides the line and the hang-up signal has answered.
bool others_answered(const pollfd* p, nfds_t count) {
  for (nfds_t i = 2; i < count; ++i)
    if (p[i].revents != 0) return true;
  return false;
}

}  // namespace

int64_t monotonic_now_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * int64_t{1000} + ts.tv_nsec / 1000000;
}

void drain_output(int fd, int64_t last_send_ms) {
  const int64_t until = last_send_ms + drain_limit_ms;
  while (monotonic_now_ms() < until && !hangup_signal_seen()) {
    const int queued = queued_bytes(fd);
    if (queued == 0) return;
    pollfd p{fd, 0, 0};  // POLLHUP and POLLERR are always reported
    if (::poll(&p, 1, drain_step_ms) > 0 && (p.revents & hangup_events)) return;
  }
}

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

bool send_all(int fd, std::string_view bytes, const SendWait& wait) {
  while (!bytes.empty()) {
    if (hangup_signal_seen()) return false;
    const int64_t left = wait.until_ms - monotonic_now_ms();
    if (left <= 0) return false;
    pollfd p[4] = {{fd, POLLOUT, 0}, {hangup_signal_fd(), POLLIN, 0}};
    nfds_t count = 2;
    if (wait.also && wait.also->add_fds) wait.also->add_fds(p, count);
    if (::poll(p, count, static_cast<int>(std::min<int64_t>(send_wait_ms, left))) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (others_answered(p, count) && wait.also->serve) wait.also->serve(p + 2, count - 2);
    if (p[0].revents & hangup_events) return false;
    if (!(p[0].revents & POLLOUT)) {
      if (!wait.still_connected()) return false;
      continue;
    }
    const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), line_send_chunk));
    if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    if (n < 0 && !would_block(errno)) return false;
  }
  return true;
}

}  // namespace velmor
