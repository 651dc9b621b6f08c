// The caller's line on Linux, as the platform hands it out: the driver that the line's kind calls
// for, the door's sends collected until the next wait (platform/send_collector.h), and the hang-up
// signals counted as the line's hang-up.
#pragma once
#include <functional>
#include <memory>

#include "platform/caller_line.h"
#include "platform/line_driver.h"
#include "platform/send_collector.h"
#include "platform/standard_descriptors.h"

namespace velmor {

struct LinuxLineOptions {
  // Standard handles that were closed when the door started: as the caller's line, a hang-up.
  ClosedStandardHandles closed{};
  // Called when a serial device that was opened is the terminal the local screen would be drawn
  // on (VELMOR_COM1=/dev/tty under a BBS that gives the door a pty): the sysop's screen must then
  // never reach the caller.
  std::function<void()> on_local_terminal;
  // Served while a send waits for a caller who does not take its bytes (the sysop's watch socket).
  SendWaitAlso while_sending;
};

class LinuxLine final : public CallerLine {
 public:
  explicit LinuxLine(LinuxLineOptions options) : options_(std::move(options)) {}
  ~LinuxLine() override { close(); }
  LinuxLine(const LinuxLine&) = delete;
  LinuxLine& operator=(const LinuxLine&) = delete;

  int16_t open(const LineSettings& settings) override;
  void close() override;
  void reinitialise() override;
  void set_send_limit(int ms) override;
  void purge_input() override;
  bool data_waiting() override;
  int read_char() override;
  bool carrier_lost() override;
  void send(std::string_view bytes) override;
  bool hangup_seen() override;

  // Gives the driver what the door has sent; before every wait and before the line closes.
  void flush();
  // The descriptor to wait on for received bytes, -1 when no line is open.
  int wait_fd() const;

 private:
  WriteToLine to_driver();

  LinuxLineOptions options_;
  std::unique_ptr<LineDriver> driver_;
  SendCollector sends_;
};

}  // namespace velmor
