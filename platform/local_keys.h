// The local keyboard: turns what the host terminal reports into the keys the PC delivers.
// A pure decoder: it says when the events so far are only the start of a key, and the caller's
// timer decides when an ESC with nothing after it is the ESC key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "pure/key.h"

namespace velmor {

// The host's decoded keys that the PC has an answer for; `character` marks a plain character event.
// clang-format off
enum class HostKey : uint8_t {
  character,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
  up, down, left, right, home,
  backspace, enter,
  other,  // any other decoded key: the PC gets nothing
};
// clang-format on

// One event from the host terminal: a decoded key, or a character as a Unicode code point.
struct HostKeyEvent {
  HostKey key = HostKey::character;
  char32_t ch = 0;  // for HostKey::character
};

struct LocalKey {
  std::optional<Key> key;  // none when the PC has no such key
  size_t used = 0;         // events taken; 0 means the events so far begin a key and more are needed
};

// Decodes the first key of `events`. Until `delay_over`, an ESC waits for the event that may make
// it an Alt key; after it, the ESC stands alone.
LocalKey decode_local_key(std::span<const HostKeyEvent> events, bool delay_over);

}  // namespace velmor
