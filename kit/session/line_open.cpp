#include "kit/session/line_open.h"

#include "platform/tick_delay.h"
#include "kit/screen/output.h"

namespace velmor {

void open_caller_line(Kit& kit) {
  LineSettings settings;
  settings.port = kit.session.com_port;
  settings.standard_handles = kit.config.fossil;
  settings.irq_override = settings.standard_handles ? 0 : kit.config.irq_override;
  settings.flow_control = 3;
  settings.speed = 0;
  const int16_t status = kit.os.line_open(settings);
  if (!settings.standard_handles) return;
  kit.config.fossil_status = status;
  if (status != fossil_ready) {
    clear_screen(kit);
    output(kit, "Fossil driver not initialized!",
           {.fore = light_red, .blink = true, .row = 10, .col = 1, .newline = true, .centre = true});
    tick_delay(kit.os, 5);
  }
}

}  // namespace velmor
