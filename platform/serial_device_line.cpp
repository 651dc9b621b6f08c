// The caller on a serial device (no "/FD"): a modem port, a USB adapter, or a pty that a BBS or a
// test stands in front of, opened by name or handed over by the BBS as a descriptor. Raw mode while
// open; the device's settings are put back on close.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "platform/buffered_line.h"
#include "platform/serial_device.h"
#include "platform/terminal_mode.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

// The bits of a flow-control mode: 1 XON/XOFF, 2 RTS/CTS; mode 3 is both.
constexpr int flow_xon_xoff = 1;
constexpr int flow_rts_cts = 2;

constexpr tcflag_t framing_bits = CSIZE | PARENB | PARODD | CSTOPB;

// Raw bytes both ways; speed 0 keeps the speed and framing the BBS set, another speed also sets 8N1.
// No hang-up on close: the modem belongs to the BBS, which takes the caller back after the door.
termios raw_settings(const termios& saved, const LineSettings& settings) {
  termios raw = raw_mode(saved);
  if (settings.speed == 0)
    raw.c_cflag = (raw.c_cflag & ~framing_bits) | (saved.c_cflag & framing_bits);
  else
    ::cfsetspeed(&raw, static_cast<speed_t>(settings.speed));  // glibc takes the rate in bits a second
  raw.c_cflag &= ~CRTSCTS;
  if (settings.flow_control & flow_rts_cts) raw.c_cflag |= CRTSCTS;
  if (settings.flow_control & flow_xon_xoff) raw.c_iflag |= IXON | IXOFF;
  return raw;
}

class SerialDeviceLine final : public BufferedLine {
 public:
  explicit SerialDeviceLine(EnvLookup env) : env_(std::move(env)) {}
  ~SerialDeviceLine() override { release(); }

  // A port that names no device is RunTimeFailure{68 "Device unavailable"}, and a device that cannot
  // be opened fails as its open did (53 not there, 70 not the door's to open): no caller can be served
  // there. A handed-over descriptor that is not an open terminal is no serial device:
  // RunTimeFailure{52 "Bad File Number"}.
  int16_t open(const LineSettings& settings) override {
    release();
    owned_ = settings.kind != LineKind::handed_over_serial;
    if (owned_) {
      const std::string path = serial_device_path(settings.port, env_);
      if (path.empty()) throw RunTimeFailure{error_number::device_unavailable, 0};
      fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) raise_errno(errno);
    } else if (::isatty(settings.handle)) {
      fd_ = settings.handle;
    } else {
      throw RunTimeFailure{error_number::bad_file_number, 0};
    }
    start(fd_, fd_, settings.caller_speed);
    held_ = hold_terminal(fd_, [&settings](const termios& saved) { return raw_settings(saved, settings); });
    int lines = 0;
    modem_lines_ = ::ioctl(fd_, TIOCMGET, &lines) == 0;
    return 0;
  }

  void close() override { release(); }

  void reinitialise() override {
    if (held_) reapply(*held_);
  }

 private:
  // DCD where the device has modem lines; a device without them (a pty) only hangs up.
  bool carrier_present() override {
    if (!modem_lines_) return true;
    int lines = 0;
    return ::ioctl(fd_, TIOCMGET, &lines) == 0 && (lines & TIOCM_CAR) != 0;
  }

  void release() {
    stop();
    if (held_) give_back(*held_);
    if (fd_ >= 0 && owned_) ::close(fd_);
    fd_ = -1;
    held_.reset();
    modem_lines_ = false;
  }

  EnvLookup env_;
  int fd_ = -1;
  bool owned_ = true;  // opened by name here; a handed-over descriptor stays the BBS's
  std::optional<HeldTerminal> held_;
  bool modem_lines_ = false;
};

}  // namespace

std::string serial_device_path(int port, const EnvLookup& env) {
  if (auto named = env("VELMOR_COM" + std::to_string(port)); named && !named->empty()) return *named;
  return port >= 1 ? "/dev/ttyS" + std::to_string(port - 1) : "";
}

std::string serial_device_problem(int port, const EnvLookup& env) {
  const std::string path = serial_device_path(port, env);
  if (path.empty()) return "serial port " + std::to_string(port) + " names no device";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return path + " is not there";
  if (::access(path.c_str(), R_OK | W_OK) != 0) return path + " may not be opened by the door's user";
  return "";
}

std::unique_ptr<LineDriver> make_serial_device_line(EnvLookup env) {
  return std::make_unique<SerialDeviceLine>(std::move(env));
}

}  // namespace velmor
