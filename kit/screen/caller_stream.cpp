#include "kit/screen/caller_stream.h"

namespace velmor {

void send_to_caller(Kit& kit, std::string_view bytes) {
  if (kit.session.local_session) return;
  kit.os.line().send(bytes);
  if (kit.watch.after_send != nullptr) kit.watch.after_send(kit);
}

}  // namespace velmor
