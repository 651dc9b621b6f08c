// The operating-system services the door reaches, behind one narrow interface with two realisations:
// the Linux one (platform/linux_platform.h) and a fake for tests (platform/fake_platform.h).
// Everything observable passes through here: bytes to and from the caller, the local screen and
// keyboard, the clock, the environment and the sysop's shell.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/caller_line.h"
#include "platform/clock.h"
#include "pure/key.h"
#include "pure/screen_model.h"

namespace velmor {

class Platform {
 public:
  virtual ~Platform() = default;

  // --- the caller's line ---
  // What is sent on it goes out at the next wait, sleep or shell at the latest (show_now: at once).
  virtual CallerLine& line() = 0;

  // --- the local keyboard ---
  // The next key as the PC delivers it; none when no key is waiting.
  virtual std::optional<Key> local_read_key() = 0;
  virtual void local_flush_keys() = 0;
  virtual void local_beep() = 0;

  // --- the local screen ---
  virtual ScreenModel& screen() = 0;
  // Whether the model is drawn on a terminal (false when headless).
  virtual bool screen_is_shown() = 0;
  // Why the model is not drawn on a terminal, or is drawn on one too small to show it, for the
  // sysop ("" when it is shown whole).
  virtual std::string screen_problem() = 0;
  // A door without a terminal of its own offers its local screen and keyboard to the sysop's
  // watcher, under the node's number as the drop file gives it; a door with one has no need, but
  // names the node whose caller it serves where its terminal is too small to show the screen.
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
  // the system log, and standard error where that is neither the caller's line nor the local screen;
  // where neither takes it, a file of the door's user (platform/fallback_log.h).
  virtual void log_for_sysop(std::string_view line) = 0;
};

}  // namespace velmor
