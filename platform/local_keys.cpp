#include "platform/local_keys.h"

#include "pure/cp437.h"

namespace velmor {
namespace {

constexpr char32_t esc = 27;

std::string extended(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

bool is_char(const HostKeyEvent& e, char32_t ch) { return e.key == HostKey::character && e.ch == ch; }

std::string key_string(HostKey key) {
  constexpr int f1_scan = 59;
  if (key >= HostKey::f1 && key <= HostKey::f10)
    return extended(static_cast<uint8_t>(f1_scan + static_cast<int>(key) - static_cast<int>(HostKey::f1)));
  switch (key) {
    case HostKey::up: return extended(72);
    case HostKey::down: return extended(80);
    case HostKey::left: return extended(75);
    case HostKey::right: return extended(77);
    case HostKey::home: return extended(71);
    case HostKey::backspace: return "\b";
    case HostKey::enter: return "\r";
    default: return "";  // keys the PC has no answer for
  }
}

// Characters beyond ASCII come back as the CP437 code that shows them, if it is one of the upper
// half; the glyphs of control codes are dropped, since those codes are the keyboard's control keys.
std::string character_string(char32_t ch) {
  if (ch == 8 || ch == 127) return "\b";  // the host's Backspace, whichever code it sends
  if (ch == '\n' || ch == '\r') return "\r";
  if (ch == 0) return "";  // Ctrl-@ has a scan code of its own on the PC, which the door does not use
  if (ch < 128) return std::string(1, static_cast<char>(ch));
  const auto code = cp437_code_of(ch);
  if (code && *code >= 128) return std::string(1, static_cast<char>(*code));
  return "";
}

std::string alt_string(const HostKeyEvent& e) {
  if (is_char(e, 'x') || is_char(e, 'X')) return extended(45);
  if (is_char(e, 'n') || is_char(e, 'N')) return extended(49);
  return "";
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
  if (events.size() == 1) return delay_over ? LocalKey{"\x1b", 1} : LocalKey{};
  const HostKeyEvent& next = events[1];
  if (is_char(next, esc)) return {"\x1b", 1};
  if (is_char(next, '[') || is_char(next, 'O')) {
    if (const size_t n = undecoded_sequence_length(events)) return {"", n};
    return delay_over ? LocalKey{"", events.size()} : LocalKey{};
  }
  return {alt_string(next), 2};
}

}  // namespace

LocalKey decode_local_key(std::span<const HostKeyEvent> events, bool delay_over) {
  if (events.empty()) return {};
  const HostKeyEvent& first = events[0];
  if (first.key != HostKey::character) return {key_string(first.key), 1};
  if (first.ch == esc) return decode_escape(events, delay_over);
  return {character_string(first.ch), 1};
}

}  // namespace velmor
