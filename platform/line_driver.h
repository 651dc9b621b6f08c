// The Linux drivers of the caller's line, one for each way a caller reaches the door.
#pragma once
#include <memory>

#include "platform/caller_line.h"
#include "platform/dos_path.h"
#include "platform/send_wait.h"

namespace velmor {

// A driver writes at once, and its hangup_seen() answers for the line's own signs of a hang-up;
// the platform's line (platform/linux_line.h) collects the sends and adds the hang-up signals.
class LineDriver : public CallerLine {
 public:
  // The descriptor to wait on for received bytes, -1 when the line is not open.
  virtual int wait_fd() const = 0;
  // What a send serves besides the line while it waits for room (the sysop's watch socket).
  virtual void serve_while_sending(SendWaitAlso also) = 0;
};

// Serial device: for LineKind::serial_port, port n is the device named by VELMOR_COM<n>, else
// /dev/ttyS<n-1>; for LineKind::handed_over_serial, the descriptor of LineSettings::handle (which must
// be an open terminal, else opening raises RunTimeFailure{52}, and which is never closed); raw mode,
// settings restored on close; carrier from DCD, or hang-up on a device without modem lines.
std::unique_ptr<LineDriver> make_serial_device_line(EnvLookup env = process_env);
// Standard handles ("/FD"): the caller is on the given input and output descriptors (-1: a handle
// that was closed when the door started, which is a hang-up). A handle that is a terminal is set
// raw while the line is open and given back as it was.
std::unique_ptr<LineDriver> make_standard_handles_line(int in_fd = 0, int out_fd = 1);
// A telnet socket the BBS handed over by its number: the protocol is taken out of what the caller
// sends and bytes 255 to the caller are doubled. Opening raises RunTimeFailure{52} when the number
// names no open socket.
std::unique_ptr<LineDriver> make_telnet_socket_line(int fd);

// SIGHUP and SIGTERM count as a hang-up of the line; SIGPIPE, SIGTTOU and SIGTTIN are ignored.
void install_hangup_signals();
bool hangup_signal_seen();
// A descriptor that becomes readable when a hang-up signal arrives (for poll()).
int hangup_signal_fd();

}  // namespace velmor
