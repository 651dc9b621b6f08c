// velmor: the Top Ten door. The BBS starts it with the configuration file's name first on the
// command line, then any of LOCAL, /FD, /<irq>, %IRQ% and /NA.
#include <string>

#include "door/door.h"
#include "kit/dropfiles/drop_text.h"
#include "kit/session/session_end.h"
#include "platform/line_driver.h"
#include "platform/linux_platform.h"
#include "platform/standard_descriptors.h"

int main(int argc, char** argv) {
  // First of all, so that nothing the door opens can take the number of a closed standard handle.
  const velmor::ClosedStandardHandles closed = velmor::reopen_closed_standard_handles();

  std::string command_line;
  for (int i = 1; i < argc; ++i) command_line += (i > 1 ? " " : "") + std::string(argv[i]);

  velmor::install_hangup_signals();
  // With /FD the standard handles are the caller's line: the door draws nothing on them.
  const bool standard_handles = velmor::upper_case(command_line).find("/FD") != std::string::npos;
  velmor::LinuxPlatform os({.headless = standard_handles, .closed = closed});
  velmor::Kit kit(os);
  return velmor::run_with_endings(kit, [&] { velmor::run_door(kit, command_line); });
}
