#include "kit/session/terminal_detection.h"

#include "kit/screen/caller_stream.h"
#include "platform/tick_delay.h"
#include "kit/session/time_watch.h"

namespace velmor {

void terminal_detection(Kit& kit) {
  if (kit.session.local_session) {
    kit.session.ansi_flag = true;
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    kit.os.line_purge_input();
    send_to_caller(kit, esc_string + "[6n");
    tick_delay(kit.os, 2);
    while (kit.os.line_data_waiting()) {
      if (kit.os.line_read_char() == '[') {
        kit.session.ansi_flag = true;
        kit.os.line_purge_input();
        return;
      }
    }
    check_carrier_notice(kit);
  }
}

}  // namespace velmor
