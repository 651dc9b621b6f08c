// The platform seam on Linux: the caller's line through one of the line drivers, the local
// screen model drawn on the sysop's terminal (when there is one, else offered to a watcher), the
// wall and monotonic clocks, waits in poll(), the environment and the sysop's shell.
#pragma once
#include <memory>

#include "platform/host_terminal.h"
#include "platform/line_driver.h"
#include "platform/platform.h"
#include "platform/send_collector.h"
#include "platform/standard_descriptors.h"
#include "platform/watch_point.h"

namespace velmor {

struct LinuxPlatformOptions {
  // Keeps the screen model without drawing it and reads no local keys; a door whose caller is on
  // the standard handles must be headless. Otherwise the terminal on the standard handles is taken
  // over where there is one.
  bool headless = false;
  // Standard handles that were closed when the door started: as the caller's line, a hang-up.
  ClosedStandardHandles closed{};
};

class LinuxPlatform final : public Platform {
 public:
  // Installs the hang-up signals.
  explicit LinuxPlatform(const LinuxPlatformOptions& options);
  ~LinuxPlatform() override;
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  int16_t line_open(const LineSettings& settings) override;
  void line_close() override;
  void line_reinitialise() override;
  void line_set_send_limit(int ms) override;
  void line_purge_input() override;
  bool line_data_waiting() override;
  int line_read_char() override;
  bool line_carrier_lost() override;
  void line_send(std::string_view bytes) override;
  bool line_hangup_seen() override;

  std::optional<Key> local_read_key() override;
  void local_flush_keys() override;
  void local_beep() override;

  ScreenModel& screen() override { return model_; }
  bool screen_is_shown() override { return terminal() != nullptr; }
  std::string screen_problem() override;
  void offer_screen(int node) override;

  LocalTime now() override;
  int64_t monotonic_ms() override;
  void show_now() override;
  void sleep_ms(int ms) override;
  void wait_for_input(int max_ms, bool watch_line = true) override;
  void wait_for_line(int max_ms) override;

  std::optional<std::string> env(std::string_view name) override;
  void run_shell() override;
  int dos_major_version() override { return 7; }
  void log_for_sysop(std::string_view line) override;

 private:
  void draw();
  // Gives the line what the door has sent; called before every wait and before the line closes.
  void flush_line();
  WriteToLine to_line();

  ScreenModel model_;
  HostTerminal* terminal();

  LinuxPlatformOptions options_;
  bool terminal_tried_ = false;
  std::string terminal_problem_;  // why the terminal could not be taken over
  decltype(open_host_terminal()) terminal_{nullptr, nullptr};
  std::unique_ptr<LineDriver> line_;
  SendCollector sends_;
  WatchPoint watch_;  // the screen offered to a watcher, when the door has no terminal
};

}  // namespace velmor
