// Which device a serial port is on Linux, and whether the door may open it, asked without opening
// it (opening a modem port can raise DTR, and `velmor --check` must change nothing).
#pragma once
#include <string>

#include "platform/dos_path.h"

namespace velmor {

// Port n is the device VELMOR_COM<n> names, else /dev/ttyS<n-1>; "" for a port below 1, which names
// no device.
std::string serial_device_path(int port, const EnvLookup& env = process_env);

// What stops the door from opening port n's device, in words for the sysop ("" when nothing does):
// no device for the port, no file by that name, or one the door's user may not read and write.
std::string serial_device_problem(int port, const EnvLookup& env = process_env);

}  // namespace velmor
