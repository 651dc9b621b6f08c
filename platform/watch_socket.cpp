/*
 * Turns node names into socket file names and back, connects to such a socket, and passes single
 * messages over the connection. The two name functions apply the same test, so a name built here
 * reads back as the same node. connect_watcher builds on connect_to_watch_socket and relies on
 * errno reaching it intact, since that is what it sorts failures by.
 */
#include "platform/watch_socket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "pure/watch_messages.h"

namespace velmor {
namespace {

constexpr std::string_view prefix = "velmor-node";
constexpr std::string_view suffix = ".sock";

// A node's name never leaves the door's directory: no separators, no dots.
bool is_node_name(std::string_view node) {
  if (node.empty() || node.size() > 32) return false;
  for (const char c : node)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  return true;
}

}  // namespace

std::string watch_socket_name(std::string_view node) {
  return is_node_name(node) ? std::string(prefix) + std::string(node) + std::string(suffix) : "";
}

std::string node_of_socket_name(std::string_view file_name) {
  if (!file_name.starts_with(prefix) || !file_name.ends_with(suffix)) return "";
  // The prefix and suffix cannot overlap, so a name that passed both tests has at least 16
  // characters and the subtraction stays in range: "velmor-node1-4242.sock" has 22, less 11 and 5,
  // leaving the 6 of "1-4242".
  const std::string_view node = file_name.substr(prefix.size(), file_name.size() - prefix.size() - suffix.size());
  return is_node_name(node) ? std::string(node) : "";
}

int connect_to_watch_socket(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A name that fills sun_path exactly is refused too: the zeroed address must keep one byte after
  // the copy as the terminator.
  if (name.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, name.data(), name.size());
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A local socket's connect waits for room in the backlog for as long as the send timeout allows,
  // woken as soon as the door takes a connection; every message later is sent without waiting.
  const timeval limit{.tv_sec = 0, .tv_usec = watch_connect_limit_ms * 1000};
  const bool limited = ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
  if (!limited || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // close may set errno itself, so the reason for the failure is kept across it for the caller.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

WatchConnection connect_watcher(const std::string& name) {
  const int fd = connect_to_watch_socket(name);
  if (fd >= 0) return {.fd = Fd(fd), .failure = ConnectFailure::none, .system_text = {}};
  const int err = errno;
  const ConnectFailure failure = err == ENOENT         ? ConnectFailure::no_such_socket
                                 : err == ECONNREFUSED ? ConnectFailure::door_gone
                                 : err == EACCES       ? ConnectFailure::not_permitted
                                 : err == EAGAIN       ? ConnectFailure::busy
                                                       : ConnectFailure::other;
  return {.fd = Fd(), .failure = failure, .system_text = std::strerror(err)};
}

bool send_message(int fd, std::string_view message) {
  ssize_t n = 0;
  // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE, which would by
  // default end the process.
  do n = ::send(fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(message.size());
}

Receipt receive_message(int fd, std::string& message) {
  static std::array<char, longest_watch_message + 1> buffer;
  ssize_t n = 0;
  // MSG_TRUNC returns the message's real length even when it did not fit. The buffer has one byte
  // more than the longest message, so a length that reaches buffer.size() marks one that is too
  // long.
  do n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
  while (n < 0 && errno == EINTR);
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? Receipt::none_waiting : Receipt::gone;
  if (n == 0) return Receipt::gone;
  const auto size = static_cast<size_t>(n);
  message.assign(size < buffer.size() ? std::string_view(buffer.data(), size) : std::string_view());
  return Receipt::message;
}

}  // namespace velmor
