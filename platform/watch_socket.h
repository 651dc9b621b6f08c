// A node's watch socket in the door's directory (a local packet socket that keeps messages whole):
// its name, connecting to it, and sending and receiving one message at a time without waiting.
#pragma once
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace velmor {

// "velmor-node<NODE>.sock", the socket of the node as the status line numbers it ("1"), or as
// a listing names it ("1-4242" for a second door that claimed node 1); "" for a node that is no
// such name (empty, or with characters other than letters, digits and '-').
std::string watch_socket_name(std::string_view node);
// The node a file name in the door's directory is the watch socket of; "" for any other file.
std::string node_of_socket_name(std::string_view file_name);

// How long a connect waits for a door to make room: a door takes connections in every wait, even
// while a send waits for its caller, so a backlog that stays full this long is a door held up.
constexpr int watch_connect_limit_ms = 250;

// A descriptor connected to the socket of that name in the current directory, or -1 (errno says
// why; EAGAIN: the door's backlog stayed full for watch_connect_limit_ms, so a live but busy door).
int connect_to_watch_socket(const std::string& name);

// Why a watcher could not connect to a node's socket.
enum class ConnectFailure { none, no_such_socket, door_gone, not_permitted, busy, other };

struct WatchConnection {
  Fd fd;  // open when failure is none
  ConnectFailure failure = ConnectFailure::none;
  std::string system_text;  // the system's own words for the failure ("Permission denied")
};

// The watcher's connection to the socket of that name in the current directory, or why there is none.
WatchConnection connect_watcher(const std::string& name);

// Sends one message without waiting; false when the peer cannot take it now or has gone.
bool send_message(int fd, std::string_view message);

enum class Receipt { message, none_waiting, gone };
// Takes the next message without waiting. One longer than any message the two sides send comes as
// an empty message, which no reader takes for anything.
Receipt receive_message(int fd, std::string& message);

}  // namespace velmor
