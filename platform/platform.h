// The operating-system services the door reaches, behind one narrow interface with two realisations:
// the Linux one (platform/linux_platform.h) and a fake for tests (platform/fake_platform.h).
// Everything observable passes through here: bytes to and from the caller, the local screen and
// keyboard, the clock, the environment and the sysop's shell.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "pure/screen_model.h"

namespace velmor {

// What the caller's line is asked to open.
struct LineSettings {
  int port = 1;               // 1.. : VELMOR_COM<n>, else /dev/ttyS<n-1>
  int16_t irq_override = 0;   // accepted and ignored on Linux
  bool standard_handles = false;  // "/FD": the caller is on standard input and output
  int flow_control = 3;       // 3 = RTS/CTS and XON/XOFF
  int32_t speed = 0;          // 0 = leave the line's speed and framing as the BBS set them
  int handle = -1;            // a descriptor the BBS handed over for the caller (DOOR32.SYS); -1: none
  bool telnet = false;        // the handle is the caller's telnet socket, not a serial device
  int32_t caller_speed = 0;   // the caller's speed from the drop file, bits a second (0: not known),
                              // which paces the wait for the last bytes on a pty; the line is not set to it
};

// The most bytes that one write to the caller's line carries (what a pipe takes at once after it
// reports room); a longer send takes several writes.
constexpr std::size_t line_send_chunk = 4096;

// The FOSSIL driver's answer when it is there; the standard-handles driver gives it when both are open.
constexpr int16_t fossil_ready = 6484;

class Platform {
 public:
  virtual ~Platform() = default;

  // --- the caller's line ---
  // Opens the line; returns the driver's status (fossil_ready for standard handles that are open, else 0).
  // A handed-over handle that is not open as what it is said to be raises RunTimeFailure{52}.
  virtual int16_t line_open(const LineSettings& settings) = 0;
  // Restores the line as it was before the open; closing a line that is not open does nothing.
  virtual void line_close() = 0;
  // Re-applies the line's settings on the open line (the recovery step after a silence); the line
  // is never closed for it, since closing a pty or a modem port would hang the caller up.
  virtual void line_reinitialise() = 0;
  // How long a send may wait for a caller who takes nothing before the line counts as hung up.
  virtual void line_set_send_limit(int ms) = 0;
  virtual void line_purge_input() = 0;
  virtual bool line_data_waiting() = 0;
  // The next received byte 0..255, or 0 when none is waiting.
  virtual int line_read_char() = 0;
  // True when the carrier is down (DCD low, or the peer hung up); false when no line is open.
  virtual bool line_carrier_lost() = 0;
  // Sends every byte; stops early once the line has hung up.
  virtual void line_send(std::string_view bytes) = 0;
  // True once any form of hang-up has been seen: zero-byte read, EIO, EPIPE, POLLHUP/POLLERR,
  // SIGHUP or SIGTERM. This is the carrier-loss notice; the kit decides when it acts on it.
  virtual bool line_hangup_seen() = 0;

  // --- the local keyboard ---
  // One key as the PC delivers it: one character, or NUL followed by the scan code; "" when none.
  virtual std::string local_read_key() = 0;
  virtual void local_flush_keys() = 0;
  virtual void local_beep() = 0;

  // --- the local screen ---
  virtual ScreenModel& screen() = 0;
  // Whether the model is drawn on a terminal (false when headless).
  virtual bool screen_is_shown() = 0;
  // Why the model is not drawn on a terminal, for the sysop ("" when it is).
  virtual std::string screen_problem() = 0;
  // A door without a terminal of its own offers its local screen and keyboard to the sysop's
  // watcher, under the node's number as the drop file gives it; a door with one has no need.
  virtual void offer_screen(int node) = 0;

  // --- time ---
  virtual LocalTime now() = 0;
  // A monotonic clock in milliseconds.
  virtual int64_t monotonic_ms() = 0;
  // Sends what the door has written to the caller and draws the local screen, without waiting: for
  // a door about to work a while before its next wait (every wait does the same first).
  virtual void show_now() = 0;
  // Blocks for the given time (the screen is drawn first); a hang-up may end it early.
  virtual void sleep_ms(int ms) = 0;
  // Blocks until the keyboard has input, or (when watch_line) the line has input or hangs up, or
  // max_ms have passed. Never spins: a waiting door costs no processor time.
  virtual void wait_for_input(int max_ms, bool watch_line = true) = 0;
  // Blocks until the line has input or hangs up, or max_ms have passed. The local keyboard is not
  // watched: a key pressed meanwhile waits for the input routine and does not end the wait.
  virtual void wait_for_line(int max_ms) = 0;

  // --- the system ---
  virtual std::optional<std::string> env(std::string_view name) = 0;
  // Runs the command interpreter on the local terminal, with the screen handed over and taken back.
  virtual void run_shell() = 0;
  // The DOS version the kit checks; Linux answers a fixed version of at least 3.
  virtual int dos_major_version() = 0;
  // One line for the sysop's logs, when the door refuses to serve or cannot keep its error file:
  // the system log, and standard error where that is neither the caller's line nor the local screen.
  virtual void log_for_sysop(std::string_view line) = 0;
};

}  // namespace velmor
