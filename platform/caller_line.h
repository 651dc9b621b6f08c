// The caller's line as the kit uses it: what kind of line it is, how it is opened, and the
// operations on it. The platform hands it out (Platform::line()); its drivers realise it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmor {

// Where the caller is, as the command line and the drop file tell it.
enum class LineKind {
  serial_port,         // a serial device the door opens by the port's number
  standard_handles,    // "/FD": the caller is on standard input and output
  handed_over_serial,  // a serial device the BBS opened and hands over by its descriptor (DOOR32.SYS)
  telnet_socket,       // a telnet socket the BBS hands over by its descriptor (DOOR32.SYS)
};

// The kinds of line the BBS opened and hands over by a descriptor.
constexpr bool is_handed_over(LineKind kind) {
  return kind == LineKind::handed_over_serial || kind == LineKind::telnet_socket;
}

// What the caller's line is asked to open; each field says which kinds it serves.
struct LineSettings {
  LineKind kind = LineKind::serial_port;
  int port = 1;              // serial_port, 1.. : VELMOR_COM<n>, else /dev/ttyS<n-1>
  int handle = -1;           // handed_over_serial and telnet_socket: the descriptor the BBS handed over
  int16_t irq_override = 0;  // serial_port: accepted and ignored on Linux
  int flow_control = 3;      // the serial devices: 3 = RTS/CTS and XON/XOFF
  int32_t speed = 0;         // the serial devices: 0 = leave the line's speed and framing as the BBS set them
  int32_t caller_speed = 0;  // every kind: the caller's speed from the drop file, bits a second (0: not
                             // known), which paces the wait for the last bytes; the line is not set to it
};

// The most bytes that one write to the caller's line carries (what a pipe takes at once after it
// reports room); a longer send takes several writes.
constexpr std::size_t line_send_chunk = 4096;

// The FOSSIL driver's answer when it is there; the standard-handles driver gives it when both are open.
constexpr int16_t fossil_ready = 6484;

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  // Opens the line; returns the driver's status (fossil_ready for standard handles that are open, else 0).
  // A handed-over handle that is not open as what it is said to be raises RunTimeFailure{52}.
  virtual int16_t open(const LineSettings& settings) = 0;
  // Restores the line as it was before the open; closing a line that is not open does nothing.
  virtual void close() = 0;
  // Re-applies the line's settings on the open line (the recovery step after a silence); the line
  // is never closed for it, since closing a pty or a modem port would hang the caller up.
  virtual void reinitialise() = 0;
  // The longest any send may go on, counted from now (not from the last byte the caller took): the
  // caller's time limit or the inactivity limit, whichever comes first. A send that has not gone
  // out by then ends, and the line counts as hung up, so that a caller who reads slowly holds the
  // node no longer than one who reads nothing.
  virtual void set_send_limit(int ms) = 0;
  virtual void purge_input() = 0;
  virtual bool data_waiting() = 0;
  // The next received byte 0..255, or 0 when none is waiting.
  virtual int read_char() = 0;
  // True when the carrier is down (DCD low, or the peer hung up); false when no line is open.
  virtual bool carrier_lost() = 0;
  // Sends every byte; stops early once the line has hung up.
  virtual void send(std::string_view bytes) = 0;
  // True once any form of hang-up has been seen: zero-byte read, EIO, EPIPE, POLLHUP/POLLERR,
  // SIGHUP or SIGTERM. This is the carrier-loss notice; the kit decides when it acts on it.
  virtual bool hangup_seen() = 0;
};

}  // namespace velmor
