#include "kit/screen/caller_stream.h"

#include "kit/session/time_watch.h"

namespace velmor {

void send_to_caller(Kit& kit, std::string_view bytes) {
  if (kit.session.local_session == 1) return;
  kit.os.line_send(bytes);
  check_carrier_notice(kit);
}

}  // namespace velmor
