#include "platform/line_io.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/line_driver.h"

namespace velmor {
namespace {

constexpr short hangup_events = POLLHUP | POLLERR | POLLNVAL;

// How long a send waits for room before it asks again whether the caller is still there.
constexpr int send_wait_ms = 1000;

// EINTR counts too, as an interrupted call says nothing about the line and can be retried.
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
  // A TCP socket's bytes count as taken once they have been sent: the kernel delivers them after the
  // door has gone, and waiting for the caller's ACK would wait out its delay. A local socket counts
  // what its peer has not read.
  if (S_ISSOCK(st.st_mode)) return ::ioctl(fd, SIOCOUTQNSD, &n) == 0 || ::ioctl(fd, SIOCOUTQ, &n) == 0 ? n : -1;
  if (S_ISFIFO(st.st_mode)) return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
  if (S_ISCHR(st.st_mode) && !is_pty(st)) return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : -1;
  return -1;
}

// The output speed a terminal is set to, in bits a second; 0 for none (B0) or no terminal.
int64_t line_bits_per_second(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return 0;
  static constexpr std::pair<speed_t, int64_t> rates[] = {
      {B300, 300},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},
      {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
  const speed_t speed = ::cfgetospeed(&t);
  for (const auto& [code, rate] : rates)
    if (speed == code) return rate;
  return 0;
}

// Waits up to ms for a hang-up of fd or a hang-up signal; true when one came.
bool hangup_within(int fd, int ms) {
  pollfd p[2] = {{fd, 0, 0}, {hangup_signal_fd(), POLLIN, 0}};  // POLLHUP and POLLERR are always reported
  return ::poll(p, 2, ms) > 0 && ((p[0].revents & hangup_events) || p[1].revents != 0);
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

// Ten bits a byte on the wire: eight of data, a start bit and a stop bit.
int drain_wait_ms(bool queue_measured, std::size_t backlog_bytes, int64_t bits_per_second) {
  if (queue_measured) return drain_limit_ms;
  const int64_t bytes = static_cast<int64_t>(std::min<std::size_t>(backlog_bytes, std::size_t{1} << 30));
  const int64_t sending_ms = bits_per_second > 0 ? bytes * 10 * 1000 / bits_per_second : 0;
  return static_cast<int>(std::min<int64_t>(pty_linger_ms + sending_ms, drain_limit_ms));
}

std::size_t still_on_the_way(std::size_t backlog_bytes, int64_t elapsed_ms, int64_t bits_per_second) {
  if (bits_per_second <= 0) return 0;
  const int64_t carried = std::max<int64_t>(elapsed_ms, 0) * bits_per_second / 10 / 1000;
  return static_cast<int64_t>(backlog_bytes) > carried ? backlog_bytes - static_cast<std::size_t>(carried) : 0;
}

DrainEnd drain_output(int fd, int64_t last_send_ms, std::size_t backlog_bytes, int32_t caller_speed) {
  const bool measured = queued_bytes(fd) >= 0;
  const int64_t pace = measured ? 0 : (caller_speed > 0 ? caller_speed : line_bits_per_second(fd));
  const int64_t until = last_send_ms + drain_wait_ms(measured, backlog_bytes, pace);
  while (!hangup_signal_seen()) {
    if (measured && queued_bytes(fd) == 0) return DrainEnd::taken;
    const int64_t left = until - monotonic_now_ms();
    if (left <= 0) return measured ? DrainEnd::limit_reached : DrainEnd::lingered;
    if (hangup_within(fd, measured ? static_cast<int>(std::min<int64_t>(left, drain_step_ms)) : static_cast<int>(left)))
      return DrainEnd::hung_up;
  }
  return DrainEnd::hung_up;
}

std::optional<bool> send_without_delay(int fd) {
  int no_delay = 0;
  socklen_t size = sizeof no_delay;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &no_delay, &size) != 0) return std::nullopt;
  const int on = 1;
  if (!no_delay) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return no_delay == 0;
}

void restore_send_delay(int fd, bool delayed) {
  const int no_delay = delayed ? 0 : 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof no_delay);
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
  // Unread bytes move to the front only when the tail is used up: with begin_ 1000 and end_ 4096,
  // 3096 bytes move and 1000 become free.
  if (end_ == capacity && begin_ > 0) {
    std::memmove(bytes_.data(), bytes_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Still connected, just full; a read of length 0 would return 0 and pass for end of file.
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
