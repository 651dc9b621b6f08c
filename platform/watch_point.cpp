#include "platform/watch_point.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/line_io.h"
#include "platform/watch_socket.h"
#include "pure/watch_messages.h"

namespace velmor {
namespace {

// Connections taken in one pass, so that a flood of them cannot hold the door up.
constexpr int most_accepted_at_once = 8;
// Messages looked at for one key, so that a flood of garbage cannot hold the door up.
constexpr int most_messages_per_key = 16;

// Binds the socket for its owner alone: whoever else finds the name cannot connect to it. bind()
// never follows a link planted in the name's place: the name must be free.
bool bind_for_owner(int fd, const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.data(), std::min(name.size(), sizeof address.sun_path - 1));
  const mode_t old_mask = ::umask(077);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int err = errno;
  ::umask(old_mask);
  errno = err;
  return bound;
}

enum class NameState { free_or_stale, live, foreign };

// What holds the name: a socket of ours whose door is gone (killed without a chance to remove it)
// is stale and may go; a live door's socket (one whose backlog is full is a busy door's), or any
// other file, is left alone.
NameState name_state(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return NameState::free_or_stale;
  if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) return NameState::foreign;
  const int probe = connect_to_watch_socket(name);
  if (probe >= 0 || errno == EAGAIN) {
    if (probe >= 0) ::close(probe);
    return NameState::live;
  }
  return errno == ECONNREFUSED && ::unlink(name.c_str()) == 0 ? NameState::free_or_stale : NameState::foreign;
}

// Binds the node's name; a live door on the same node number makes this door's name carry its
// process number as well, so that both can be watched.
std::string bind_node_name(int fd, int node) {
  const std::string plain = watch_socket_name(std::to_string(node));
  if (bind_for_owner(fd, plain)) return plain;
  if (errno != EADDRINUSE) return "";
  switch (name_state(plain)) {
    case NameState::free_or_stale: return bind_for_owner(fd, plain) ? plain : "";
    case NameState::live: {
      const std::string own = watch_socket_name(std::to_string(node) + "-" + std::to_string(::getpid()));
      return bind_for_owner(fd, own) ? own : "";
    }
    case NameState::foreign: break;
  }
  errno = EEXIST;
  return "";
}

// The socket is removed by its full name, whatever the door's current directory is by then.
std::string current_directory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// The peer's credentials as the kernel took them at its connect, which no peer can forge.
bool same_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Tells a watcher why it is not served (without waiting) and lets it go.
void refuse(int fd, std::string_view reason) {
  send_message(fd, refusal_message(reason));
  ::close(fd);
}

// One watcher at a time, so that two terminals never type into one visit.
void take_watcher(WatchPoint& w, int fd) {
  if (!same_user(fd))
    return refuse(fd, "this node's door belongs to another user: run velmor --watch as the BBS's user");
  if (w.watcher.fd >= 0) return refuse(fd, "this node is being watched from another terminal");
  w.watcher = Fd(fd);
  w.behind = true;
}

// Takes what connected since the last wait, a bounded number at once.
void accept_watchers(WatchPoint& w) {
  for (int n = 0; n < most_accepted_at_once; ++n) {
    const int fd = ::accept4(w.listening.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    take_watcher(w, fd);
  }
}

// The door goes on as if nobody had watched.
void drop_watcher(WatchPoint& w) {
  w.watcher = Fd{};
  w.behind = false;
}

// The next message of the watcher's, "" when none; a watcher that has gone is let go.
bool next_message(WatchPoint& w, std::string& message) {
  if (w.watcher.fd < 0) return false;
  switch (receive_message(w.watcher.fd, message)) {
    case Receipt::message: return true;
    case Receipt::none_waiting: return false;
    case Receipt::gone: break;
  }
  drop_watcher(w);
  return false;
}

// Sends a message, letting a watcher go that has gone or cannot take it; true when it was sent.
bool tell_watcher(WatchPoint& w, std::string_view message) {
  if (w.watcher.fd < 0) return false;
  if (send_message(w.watcher.fd, message)) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) drop_watcher(w);
  return false;
}

// Sets the frame timer to go off in ms (0: not at all).
void set_frame_timer(WatchPoint& w, int64_t ms) {
  itimerspec when{};
  when.it_value.tv_sec = ms / 1000;
  when.it_value.tv_nsec = ms % 1000 * 1000000;
  ::timerfd_settime(w.frame_timer.fd, 0, &when, nullptr);
  w.timer_armed = ms > 0;
}

void send_screen(WatchPoint& w, const ScreenModel& s) {
  if (w.timer_armed) set_frame_timer(w, 0);
  w.waiting = nullptr;
  w.behind = !tell_watcher(w, screen_message(s));
  if (w.behind) return;
  w.last_frame_ms = monotonic_now_ms();
  w.sent_changes = s.changes;
  w.sent_cursor_visible = s.cursor_visible;
}

// The screen that waits for its turn goes now.
void send_waiting(WatchPoint& w) {
  if (w.waiting && w.watcher.fd >= 0) send_screen(w, *w.waiting);
  w.waiting = nullptr;
}

}  // namespace

std::string watch_open(WatchPoint& w, int node) {
  Fd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd.fd < 0) return std::string("no socket: ") + std::strerror(errno);
  const std::string name = bind_node_name(fd.fd, node);
  if (name.empty())
    return "cannot make " + watch_socket_name(std::to_string(node)) +
           " in the door's directory: " + std::strerror(errno);
  struct stat st {};
  if (::listen(fd.fd, most_accepted_at_once) != 0 || ::lstat(name.c_str(), &st) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(name.c_str());
    return "cannot listen on " + name + ": " + why;
  }
  w.listening = std::move(fd);
  w.frame_timer = Fd(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
  w.path = current_directory() + "/" + name;
  w.device = st.st_dev;
  w.inode = st.st_ino;
  return "";
}

void watch_close(WatchPoint& w) {
  if (w.listening.fd < 0) return;
  send_waiting(w);
  struct stat st {};
  if (::lstat(w.path.c_str(), &st) == 0 && st.st_dev == w.device && st.st_ino == w.inode) ::unlink(w.path.c_str());
  drop_watcher(w);
  w.listening = Fd{};
  w.frame_timer = Fd{};
  w.timer_armed = false;
}

void watch_add_fds(const WatchPoint& w, pollfd* fds, nfds_t& count) {
  watch_add_listening_fd(w, fds, count);
  // A screen that waits for its turn wakes the wait by its timer, not by the watcher's room.
  const bool wants_room = w.behind && !w.timer_armed;
  if (w.watcher.fd >= 0) fds[count++] = {w.watcher.fd, static_cast<short>(POLLIN | (wants_room ? POLLOUT : 0)), 0};
  if (w.timer_armed) fds[count++] = {w.frame_timer.fd, POLLIN, 0};
}

void watch_add_listening_fd(const WatchPoint& w, pollfd* fds, nfds_t& count) {
  if (w.listening.fd >= 0) fds[count++] = {w.listening.fd, POLLIN, 0};
}

void watch_serve(WatchPoint& w, const pollfd* fds, nfds_t count) {
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].fd == w.watcher.fd && (fds[i].revents & (POLLHUP | POLLERR)) && !(fds[i].revents & POLLIN))
      drop_watcher(w);
    if (fds[i].fd == w.listening.fd && (fds[i].revents & POLLIN)) accept_watchers(w);
    if (w.timer_armed && fds[i].fd == w.frame_timer.fd && (fds[i].revents & POLLIN)) {
      uint64_t expiries = 0;
      (void)!::read(w.frame_timer.fd, &expiries, sizeof expiries);
      w.timer_armed = false;
    }
  }
}

void watch_offer(WatchPoint& w, const ScreenModel& s) {
  if (w.watcher.fd < 0) return;
  if (!w.behind && s.changes == w.sent_changes && s.cursor_visible == w.sent_cursor_visible) return;
  const int64_t turn_in = w.last_frame_ms + w.frame_interval_ms - monotonic_now_ms();
  if (turn_in <= 0 || w.frame_timer.fd < 0) return send_screen(w, s);
  w.waiting = &s;
  if (!w.timer_armed) set_frame_timer(w, turn_in);
}

std::optional<Key> watch_read_key(WatchPoint& w) {
  std::string message;
  for (int n = 0; n < most_messages_per_key && next_message(w, message); ++n)
    if (const std::optional<Key> key = key_of_message(message)) return key;
  return std::nullopt;
}

void watch_flush_keys(WatchPoint& w) {
  std::string message;
  for (int n = 0; n < most_messages_per_key && next_message(w, message); ++n) {
  }
}

void watch_beep(WatchPoint& w) { tell_watcher(w, std::string(1, watch_kind::beep)); }

void watch_shell(WatchPoint& w, int hangup_fd, int line_fd) {
  send_waiting(w);
  if (!tell_watcher(w, std::string(1, watch_kind::shell))) return;
  std::string message;
  while (w.watcher.fd >= 0) {
    pollfd wake[3] = {{w.watcher.fd, POLLIN, 0}, {hangup_fd, POLLIN, 0}, {line_fd, POLLRDHUP, 0}};
    if (::poll(wake, 3, -1) < 0 && errno != EINTR) break;
    if (wake[1].revents != 0 || wake[2].revents != 0) break;
    // Keys typed before the shell began are the shell's business no more.
    while (next_message(w, message))
      if (message.size() == 1 && message[0] == watch_kind::back) return;
    if (wake[0].revents & (POLLHUP | POLLERR)) drop_watcher(w);
  }
}

}  // namespace velmor
