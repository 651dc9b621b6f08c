#include "kit/screen/status_lines.h"

#include "kit/dropfiles/session_time.h"

namespace velmor {

void status_refresh(Kit& kit) {
  update_session_minutes(kit.session, kit.os.now());
  // Drawing rows 24 and 25 comes with the status-line work; until then they stay as they are.
}

}  // namespace velmor
