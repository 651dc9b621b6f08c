// What a headless door and a watcher say to each other over the node's socket, one message per
// packet (the socket keeps packets whole). Bytes in, bytes out: nothing here touches a descriptor.
//
// Every message starts with its kind:
//   'F' row col visible, then 2000 cells of character and attribute: the whole local screen
//       (door to watcher; sent whenever it changed, so a watcher that missed some is whole again)
//   'K' key: one key as the PC delivers it, one character or NUL and the scan code (watcher to door)
//   'S' the sysop's shell is to run on the watcher's terminal (door to watcher)
//   'B' the shell has ended (watcher to door)
//   'G' the local beep (door to watcher)
//   'R' text: the door does not serve this watcher, and why (door to watcher)
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "pure/key.h"
#include "pure/screen_model.h"

namespace velmor {

namespace watch_kind {
constexpr char screen = 'F';
constexpr char key = 'K';
constexpr char shell = 'S';
constexpr char back = 'B';
constexpr char beep = 'G';
constexpr char refusal = 'R';
}  // namespace watch_kind

constexpr size_t screen_message_size = 4 + 2 * ScreenModel::rows * ScreenModel::cols;
// No message is longer, so a packet that fills a buffer of one more byte is no message.
constexpr size_t longest_watch_message = screen_message_size;

std::string screen_message(const ScreenModel& s);
// Takes a screen message into the model (cells, cursor and its visibility, the display switched
// off); false, and the model untouched, for anything that is not a well-formed screen message.
bool take_screen_message(std::string_view message, ScreenModel& s);

// A key goes as its character, or as NUL and its scan code.
std::string key_message(Key key);
// The PC key a message carries; none for any other message, or for a key the PC cannot deliver.
std::optional<Key> key_of_message(std::string_view message);

std::string refusal_message(std::string_view reason);
// The reason a refusal gives, cut to one line of printable text; "" for any other message.
std::string reason_of_message(std::string_view message);

}  // namespace velmor
