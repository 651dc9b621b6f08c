// The platform seam on Linux: the caller's line through one of the line drivers, the local
// screen model drawn on the sysop's terminal (when there is one, else offered to a watcher), the
// wall and monotonic clocks, waits in poll(), the environment and the sysop's shell.
#pragma once
#include <memory>

#include "platform/linux_line.h"
#include "platform/local_console.h"
#include "platform/platform.h"
#include "platform/standard_descriptors.h"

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

  CallerLine& line() override { return line_; }

  std::optional<Key> local_read_key() override;
  void local_flush_keys() override;
  void local_beep() override;

  ScreenModel& screen() override { return model_; }
  bool screen_is_shown() override { return console().kind() == LocalConsoleKind::host_terminal; }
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
  // The console, chosen when it is first needed.
  LocalConsole& console();
  std::unique_ptr<LocalConsole> host_terminal_or_none();
  // The caller's line has turned out to be the sysop's terminal: the door goes headless.
  void give_up_terminal();
  // While a send waits for the caller: the console's new watchers are taken and shown the screen.
  SendWaitAlso console_while_sending();

  ScreenModel model_;
  LinuxPlatformOptions options_;
  std::string terminal_problem_;  // why the terminal could not be taken over
  std::unique_ptr<LocalConsole> console_;
  LinuxLine line_;
};

}  // namespace velmor
