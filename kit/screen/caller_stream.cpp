#include "kit/screen/caller_stream.h"

#include <utility>

namespace velmor {
namespace {

void send_on_line(Kit& kit, std::string_view bytes) {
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

}  // namespace velmor
