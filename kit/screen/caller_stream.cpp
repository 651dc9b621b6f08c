#include "kit/screen/caller_stream.h"

#include <utility>

#include "pure/cp437.h"

namespace velmor {
namespace {

// The one way out to the caller's line: in UTF-8 for a UTF-8 caller.
void send_on_line(Kit& kit, std::string_view bytes) {
  if (kit.stream.charset == Charset::utf8)
    kit.os.line().send(utf8_of_cp437(bytes));
  else
    kit.os.line().send(bytes);
  if (kit.watch.after_send != nullptr) kit.watch.after_send(kit);
}

}  // namespace

void send_to_caller(Kit& kit, std::string_view bytes) {
  if (kit.session.local_session) return;
  // Forgotten before the send, so that what a hang-up sends from inside it finds nothing owed.
  const bool reset_owed = std::exchange(kit.screen.caller_echo, {}).colour_in_force;
  if (reset_owed)
    send_on_line(kit, ansi_reset + std::string(bytes));
  else
    send_on_line(kit, bytes);
}

void send_echo_to_caller(Kit& kit, std::string_view bytes, const CallerEcho& after) {
  if (kit.session.local_session) return;
  kit.screen.caller_echo = after;
  send_on_line(kit, bytes);
}

int read_from_caller(Kit& kit) {
  CallerLine& line = kit.os.line();
  if (kit.stream.charset == Charset::cp437) return line.read_char();
  while (line.data_waiting()) {
    const std::optional<char32_t> ch = utf8_take(kit.stream.typed, static_cast<uint8_t>(line.read_char()));
    if (!ch) continue;
    const std::optional<uint8_t> code = cp437_typed_code(*ch);
    return code ? *code : 0;
  }
  return 0;
}

}  // namespace velmor
