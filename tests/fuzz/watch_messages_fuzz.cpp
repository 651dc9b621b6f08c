// The watch socket's messages on any packet: a screen message is taken whole or not at all, and
// what it gives writes back to the same message; a key is a PC key that makes the same message
// again; a refusal's reason is one short line of printable text that survives its own message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "pure/watch_messages.h"

namespace velmor {
namespace {

// A packet of a screen message's size from the fuzzer's bytes, so that its checks are reached.
std::string screen_sized(std::string_view bytes) {
  std::string packet(1, watch_kind::screen);
  while (!bytes.empty() && packet.size() < screen_message_size)
    packet += bytes.substr(0, screen_message_size - packet.size());
  packet.resize(screen_message_size, '\0');
  return packet;
}

bool same_screen(const ScreenModel& a, const ScreenModel& b) {
  return a.cells == b.cells && a.row == b.row && a.col == b.col && a.cursor_visible == b.cursor_visible &&
         a.hidden == b.hidden && a.changes == b.changes;
}

void check_screen(const std::string& packet) {
  ScreenModel s;
  s.row = 7;
  const ScreenModel before = s;
  if (!take_screen_message(packet, s)) {
    fuzz::require(same_screen(s, before), "a packet that is no screen message leaves the screen untouched");
    return;
  }
  fuzz::require(s.row >= 1 && s.row <= ScreenModel::rows && s.col >= 1 && s.col <= ScreenModel::cols,
                "a screen message's cursor is on the screen");
  fuzz::require(screen_message(s) == packet, "a screen taken from a message makes the same message");
}

void check_key(const std::string& packet) {
  const std::optional<Key> key = key_of_message(packet);
  if (!key) return;
  fuzz::require(key->code != 0, "a key message gives a character other than NUL, or a scan code");
  fuzz::require(key_message(*key) == packet, "a key makes the message it came in");
}

void check_reason(const std::string& packet) {
  const std::string reason = reason_of_message(packet);
  fuzz::require(std::all_of(reason.begin(), reason.end(), [](char c) { return c >= ' ' && c <= '~'; }),
                "a refusal's reason is printable text on one line");
  fuzz::require(reason.empty() || reason.size() < packet.size(), "a reason is taken from the packet's own text");
  fuzz::require(reason_of_message(refusal_message(reason)) == reason, "a reason survives its own message");
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::ByteReader in{fuzz::as_text(bytes, size)};
  const bool as_screen = in.byte() % 2 == 0;
  const std::string packet = as_screen ? screen_sized(in.rest()) : std::string(in.rest());
  check_screen(packet);
  check_key(packet);
  check_reason(packet);
  return 0;
}
