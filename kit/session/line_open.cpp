/*
 * Works out from the configuration and the drop file which kind of line the caller is on, opens it
 * and sets how long a send may block. caller_line_settings only reads the kit, so open_caller_line
 * and line_failure_advice both call it and come to the same line. The location chosen for the open
 * is the value the advice later tests to pick its text.
 */
#include "kit/session/line_open.h"

#include <algorithm>
#include <charconv>
#include "platform/tick_delay.h"

#include "kit/dropfiles/door32_sys.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "kit/screen/output.h"
#include "platform/serial_device.h"

namespace velmor {
namespace {

constexpr int32_t default_inactivity_limit = 300;

// The line DOOR32.SYS hands over by its descriptor, serial or telnet; otherwise the port's. A
// negative number hands nothing over (ENiGMA½ writes -1): it fails at the open, rather than the door
// serving the machine's first serial port instead.
LineKind kind_without_standard_handles(const SessionRecord& s) {
  if (s.drop_file_kind != DropKind::door32_sys) return LineKind::serial_port;
  if (s.comm_type == comm_type::serial) return LineKind::handed_over_serial;
  if (s.comm_type == comm_type::telnet) return LineKind::telnet_socket;
  return LineKind::serial_port;
}

// The connect speed of the drop file in bits a second; 0 for LOCAL or anything else that is no number.
int32_t caller_speed(const SessionRecord& s) {
  int32_t speed = 0;
  const std::string& text = s.connect_speed;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  // Digits at the start are enough: "19200" and "19200E" both give 19200, while "LOCAL" or a
  // figure too large for 32 bits gives 0.
  return error == std::errc{} && speed > 0 ? speed : 0;
}

}  // namespace

void update_send_limit(Kit& kit) {
  // A limit under 60 seconds, 0 included, counts as unset here and becomes 300.
  const int32_t limit = kit.watch.inactivity_limit < 60 ? default_inactivity_limit : kit.watch.inactivity_limit;
  const int32_t seconds_left = int32_t{kit.session.minutes_left} * 60;
  // The caller's remaining time shortens the limit: 3 minutes left under a limit of 300 gives 180
  // seconds, set as 180000 milliseconds. With no minutes left the limit stands alone, so the
  // result never drops to 0 or below.
  const int32_t seconds = seconds_left > 0 ? std::min(limit, seconds_left) : limit;
  kit.os.line().set_send_limit(seconds * 1000);
}

LineSettings caller_line_settings(const Kit& kit) {
  // The fossil setting wins over whatever the drop file says about the line.
  const LineKind kind = kit.config.fossil ? LineKind::standard_handles : kind_without_standard_handles(kit.session);
  return {.kind = kind,
          .port = kit.session.com_port,
          .handle = is_handed_over(kind) ? kit.session.comm_handle : -1,
          .irq_override = kind == LineKind::standard_handles ? int16_t{0} : kit.config.irq_override,
          .flow_control = 3,
          .speed = 0,
          .caller_speed = caller_speed(kit.session)};
}

void open_caller_line(Kit& kit) {
  const LineSettings settings = caller_line_settings(kit);
  const int16_t location = is_handed_over(settings.kind) ? drop_location::door32_handle : serial_port_location;
  // A negative descriptor is refused before the open, with the same location a failed open would
  // carry.
  if (is_handed_over(settings.kind) && settings.handle < 0)
    throw RunTimeFailure{error_number::bad_file_number, location};
  const int16_t status = at_location(location, [&] { return kit.os.line().open(settings); });
  update_send_limit(kit);
  // Only the standard handles report a fossil status; for them a status other than ready shows a
  // message and returns normally, without throwing.
  if (settings.kind != LineKind::standard_handles) return;
  kit.config.fossil_status = status;
  if (status != fossil_ready) {
    clear_screen(kit);
    output(kit, "Fossil driver not initialized!",
           {.fore = light_red, .blink = true, .row = 10, .col = 1, .newline = true, .centre = true});
    tick_delay(kit.os, 5);
  }
}

std::string line_failure_advice(Kit& kit, int16_t location) {
  const LineSettings line = caller_line_settings(kit);
  const bool ours = line.kind != LineKind::standard_handles;
  if (ours && location == drop_location::door32_handle)
    return "DOOR32.SYS line 2 names descriptor " + std::to_string(line.handle) +
           ", which the door does not hold: start it with /FD";
  if (ours && location == serial_port_location) {
    const std::string port = std::to_string(line.port);
    const std::string device =
        serial_device_path(line.port, [&kit](std::string_view name) { return kit.os.env(name); });
    return "serial port " + port +
           (device.empty() ? " names no device" : " is " + device + ", which cannot be opened") +
           ": start the door with /FD where the BBS hands it the caller, or name the caller's device in VELMOR_COM" +
           port;
  }
  // Standard handles and failures at other locations get no advice.
  return "";
}

}  // namespace velmor
