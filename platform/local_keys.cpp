#include "platform/local_keys.h"

#include "pure/cp437.h"

namespace velmor {
namespace {

constexpr char32_t esc = 27;

bool is_char(const HostKeyEvent& e, char32_t ch) { return e.key == HostKey::character && e.ch == ch; }

std::optional<Key> key_of(HostKey key) {
  switch (key) {
    case HostKey::f1: return Key::f1;
    case HostKey::f2: return Key::f2;
    case HostKey::f3: return Key::f3;
    case HostKey::f4: return Key::f4;
    case HostKey::f5: return Key::f5;
    case HostKey::f6: return Key::f6;
    case HostKey::f7: return Key::f7;
    case HostKey::f8: return Key::f8;
    case HostKey::f9: return Key::f9;
    case HostKey::f10: return Key::f10;
    case HostKey::up: return Key::up;
    case HostKey::down: return Key::down;
    case HostKey::left: return Key::left;
    case HostKey::right: return Key::right;
    case HostKey::home: return Key::home;
    case HostKey::backspace: return Key::backspace;
    case HostKey::enter: return Key::enter;
    default: return std::nullopt;  // keys the PC has no answer for
  }
}

// Characters beyond ASCII come back as the CP437 code that shows them, if it is one of the upper
// half; the glyphs of control codes are dropped, since those codes are the keyboard's control keys.
std::optional<Key> character_key(char32_t ch) {
  if (ch == 8 || ch == 127) return Key::backspace;  // the host's Backspace, whichever code it sends
  if (ch == '\n' || ch == '\r') return Key::enter;
  if (ch == 0) return std::nullopt;  // Ctrl-@ has a scan code of its own on the PC, which the door does not use
  const std::optional<uint8_t> code = cp437_typed_code(ch);
  if (code) return Key::character(static_cast<char>(*code));
  return std::nullopt;
}

// ESC and the letter: an Alt key, or nothing for a letter the PC's Alt keys here do not use.
LocalKey alt_key(const HostKeyEvent& e) {
  if (is_char(e, 'x') || is_char(e, 'X')) return {Key::alt_x, 2};
  if (is_char(e, 'n') || is_char(e, 'N')) return {Key::alt_n, 2};
  return {std::nullopt, 2};
}

// Length of a control sequence the host terminal did not decode (ESC [ ... final, or ESC O and one
// character), so that it is dropped whole; 0 while it is incomplete.
size_t undecoded_sequence_length(std::span<const HostKeyEvent> events) {
  if (is_char(events[1], 'O')) return events.size() > 2 ? 3 : 0;
  for (size_t i = 2; i < events.size(); ++i) {
    const HostKeyEvent& e = events[i];
    if (e.key != HostKey::character || e.ch < 0x20 || e.ch > 0x7E) return i;
    if (e.ch >= 0x40) return i + 1;  // the final character
  }
  return 0;
}

LocalKey decode_escape(std::span<const HostKeyEvent> events, bool delay_over) {
  if (events.size() == 1) return delay_over ? LocalKey{Key::esc, 1} : LocalKey{};
  const HostKeyEvent& next = events[1];
  if (is_char(next, esc)) return {Key::esc, 1};
  if (is_char(next, '[') || is_char(next, 'O')) {
    if (const size_t n = undecoded_sequence_length(events)) return {std::nullopt, n};
    return delay_over ? LocalKey{std::nullopt, events.size()} : LocalKey{};
  }
  return alt_key(next);
}

}  // namespace

LocalKey decode_local_key(std::span<const HostKeyEvent> events, bool delay_over) {
  if (events.empty()) return {};
  const HostKeyEvent& first = events[0];
  if (first.key != HostKey::character) return {key_of(first.key), 1};
  if (first.ch == esc) return decode_escape(events, delay_over);
  return {character_key(first.ch), 1};
}

}  // namespace velmor
