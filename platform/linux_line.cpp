/*
 * Stands between the door and the driver of the caller's line: open() picks and opens a driver,
 * sends gather in a collector until flush() passes them on, and reads go straight to the driver.
 * With no driver, calls do nothing or answer zero, false or -1, though hangup_seen() still reports
 * a hang-up signal.
 */
#include "platform/linux_line.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/terminal_mode.h"

namespace velmor {
namespace {

// /dev/tty is the process's controlling terminal, which the standard handles are when tcgetpgrp()
// answers for them.
bool line_is_the_local_terminal(int line_fd) {
  if (line_fd < 0) return false;
  if (same_terminal(line_fd, STDIN_FILENO) || same_terminal(line_fd, STDOUT_FILENO)) return true;
  struct stat line {};
  // A descriptor opened through /dev/tty reports device 5:0, not the number of the terminal behind
  // it, so this alias needs its own test.
  const bool controlling_alias = ::fstat(line_fd, &line) == 0 && S_ISCHR(line.st_mode) && line.st_rdev == makedev(5, 0);
  return controlling_alias && (::tcgetpgrp(STDIN_FILENO) != -1 || ::tcgetpgrp(STDOUT_FILENO) != -1);
}

std::unique_ptr<LineDriver> driver_for(const LineSettings& settings, const ClosedStandardHandles& closed) {
  switch (settings.kind) {
    case LineKind::standard_handles:
      return make_standard_handles_line(closed.input ? -1 : STDIN_FILENO, closed.output ? -1 : STDOUT_FILENO);
    case LineKind::telnet_socket: return make_telnet_socket_line(settings.handle);
    case LineKind::serial_port:
    case LineKind::handed_over_serial: break;
  }
  return make_serial_device_line();
}

}  // namespace

int16_t LinuxLine::open(const LineSettings& settings) {
  // Flushes an earlier line's collected sends to its own driver before driver_ is replaced.
  close();
  driver_ = driver_for(settings, options_.closed);
  driver_->serve_while_sending(options_.while_sending);
  const int16_t status = driver_->open(settings);
  const bool serial = settings.kind == LineKind::serial_port || settings.kind == LineKind::handed_over_serial;
  // Asked only after open(): a line that is not open gives -1 here, so the callback does not run
  // for it.
  if (serial && line_is_the_local_terminal(driver_->wait_fd()) && options_.on_local_terminal)
    options_.on_local_terminal();
  return status;
}

void LinuxLine::close() {
  if (!driver_) return;
  // Comes first, while the driver can still write what was collected.
  flush();
  driver_->close();
  driver_.reset();
}

void LinuxLine::reinitialise() {
  if (driver_) driver_->reinitialise();
}

void LinuxLine::set_send_limit(int ms) {
  if (driver_) driver_->set_send_limit(ms);
}

void LinuxLine::purge_input() {
  if (driver_) driver_->purge_input();
}

bool LinuxLine::data_waiting() { return driver_ && driver_->data_waiting(); }

int LinuxLine::read_char() { return driver_ ? driver_->read_char() : 0; }

bool LinuxLine::carrier_lost() { return driver_ && driver_->carrier_lost(); }

void LinuxLine::send(std::string_view bytes) {
  if (driver_) collect_send(sends_, bytes, to_driver());
}

bool LinuxLine::hangup_seen() { return (driver_ && driver_->hangup_seen()) || hangup_signal_seen(); }

void LinuxLine::flush() {
  if (driver_) flush_sends(sends_, to_driver());
}

int LinuxLine::wait_fd() const { return driver_ ? driver_->wait_fd() : -1; }

WriteToLine LinuxLine::to_driver() {
  // Uses driver_ unchecked, so callers test it first.
  return [this](std::string_view bytes) { driver_->send(bytes); };
}

}  // namespace velmor
