// One key as the PC's keyboard delivers it: a character, or an extended key known by its scan code.
// The local keyboard, the watcher's keys and the caller's bytes all arrive as this, and the input
// routine, the sysop keys and the chat ask it what it is.
#pragma once
#include <cstdint>

namespace velmor {

enum class KeyKind : uint8_t { character, extended };

struct Key {
  KeyKind kind = KeyKind::character;
  uint8_t code = 0;  // the character's code (CP437), or the extended key's scan code

  static constexpr Key character(char c) { return {KeyKind::character, static_cast<uint8_t>(c)}; }
  static constexpr Key extended(uint8_t scan) { return {KeyKind::extended, scan}; }

  // 32 to 126: a key that types itself into a reply. Below 32 are the control keys, which only Enter
  // and Backspace among them answer to, and 127 is DEL, which erases as Backspace does.
  constexpr bool printable() const { return kind == KeyKind::character && code >= 0x20 && code < 0x7F; }
  // 128 and above: a character of the upper half, which no reply takes.
  constexpr bool upper_half() const { return kind == KeyKind::character && code >= 0x80; }

  friend constexpr bool operator==(const Key&, const Key&) = default;

  static const Key backspace, del, enter, esc;
  static const Key alt_x, alt_n;
  static const Key f1, f2, f3, f4, f5, f6, f7, f8, f9, f10;
  static const Key home, up, left, right, down;
};

inline constexpr Key Key::backspace = Key::character('\b');
inline constexpr Key Key::del = Key::character('\x7f');
inline constexpr Key Key::enter = Key::character('\r');
inline constexpr Key Key::esc = Key::character('\x1b');
// The scan codes of the PC keyboard, the only place they are written.
inline constexpr Key Key::alt_x = Key::extended(45);
inline constexpr Key Key::alt_n = Key::extended(49);
inline constexpr Key Key::f1 = Key::extended(59);
inline constexpr Key Key::f2 = Key::extended(60);
inline constexpr Key Key::f3 = Key::extended(61);
inline constexpr Key Key::f4 = Key::extended(62);
inline constexpr Key Key::f5 = Key::extended(63);
inline constexpr Key Key::f6 = Key::extended(64);
inline constexpr Key Key::f7 = Key::extended(65);
inline constexpr Key Key::f8 = Key::extended(66);
inline constexpr Key Key::f9 = Key::extended(67);
inline constexpr Key Key::f10 = Key::extended(68);
inline constexpr Key Key::home = Key::extended(71);
inline constexpr Key Key::up = Key::extended(72);
inline constexpr Key Key::left = Key::extended(75);
inline constexpr Key Key::right = Key::extended(77);
inline constexpr Key Key::down = Key::extended(80);

}  // namespace velmor
