/*
 * Turns the local screen, a key or a refusal into one message of raw bytes, and back. The readers
 * take nothing on faith: a screen must have its exact size, a key its exact form, and a reason is
 * clipped and filtered.
 */
#include "pure/watch_messages.h"

namespace velmor {
namespace {

constexpr size_t cell_count = ScreenModel::rows * ScreenModel::cols;
constexpr size_t longest_reason = 200;

// Every message begins with its kind.
bool is_kind(std::string_view message, char kind) { return !message.empty() && message[0] == kind; }

}  // namespace

std::string screen_message(const ScreenModel& s) {
  std::string out;
  out.reserve(screen_message_size);
  out += watch_kind::screen;
  out += static_cast<char>(s.row);
  out += static_cast<char>(s.col);
  // The cursor's visibility, and whether the sysop has the local display off (the watcher shows none).
  out += static_cast<char>((s.cursor_visible ? 1 : 0) | (s.hidden ? 2 : 0));
  for (const Cell& c : s.cells) {
    out += static_cast<char>(c.ch);
    out += static_cast<char>(c.attr);
  }
  return out;
}

bool take_screen_message(std::string_view message, ScreenModel& s) {
  if (message.size() != screen_message_size || !is_kind(message, watch_kind::screen)) return false;
  // Through uint8_t, since a plain char may be signed and an attribute such as 207 would come out
  // negative.
  const auto byte = [&message](size_t at) { return static_cast<uint8_t>(message[at]); };
  const int row = byte(1);
  const int col = byte(2);
  // Every check comes before the first write, so a refused message leaves the model as it was.
  if (row < 1 || row > ScreenModel::rows || col < 1 || col > ScreenModel::cols || byte(3) > 3) return false;
  // The last cell, i = 1999, takes bytes 4002 and 4003 of 4004.
  for (size_t i = 0; i < cell_count; ++i) s.cells[i] = Cell{byte(4 + 2 * i), byte(5 + 2 * i)};
  s.row = row;
  s.col = col;
  s.cursor_visible = (byte(3) & 1) != 0;
  s.hidden = (byte(3) & 2) != 0;
  ++s.changes;
  return true;
}

std::string key_message(Key key) {
  std::string message(1, watch_kind::key);
  if (key.kind == KeyKind::extended) message += '\0';
  return message + static_cast<char>(key.code);
}

std::optional<Key> key_of_message(std::string_view message) {
  if (!is_kind(message, watch_kind::key)) return std::nullopt;
  const std::string_view key = message.substr(1);
  if (key.size() == 1 && key[0] != '\0') return Key::character(key[0]);
  // NUL marks an extended key, so it can be neither a character nor a scan code.
  if (key.size() == 2 && key[0] == '\0' && key[1] != '\0') return Key::extended(static_cast<uint8_t>(key[1]));
  return std::nullopt;
}

std::string refusal_message(std::string_view reason) {
  return watch_kind::refusal + std::string(reason.substr(0, longest_reason));
}

std::string reason_of_message(std::string_view message) {
  if (!is_kind(message, watch_kind::refusal)) return "";
  std::string out;
  // Control bytes such as ESC are dropped, so a reason cannot steer the watcher's terminal.
  for (const char c : message.substr(1, longest_reason))
    if (c >= ' ' && c <= '~') out += c;
  return out;
}

}  // namespace velmor
