#include "platform/local_console.h"

#include "platform/command_interpreter.h"
#include "platform/host_terminal.h"
#include "platform/watch_point.h"

namespace velmor {
namespace {

class HostTerminalConsole final : public LocalConsole {
 public:
  explicit HostTerminalConsole(decltype(open_host_terminal()) terminal) : t_(std::move(terminal)) {}
  LocalConsoleKind kind() const override { return LocalConsoleKind::host_terminal; }
  void draw(const ScreenModel& s) override { host_draw(*t_, s); }
  std::optional<Key> read_key() override { return host_read_key(*t_); }
  void flush_keys() override { host_flush_keys(*t_); }
  void beep() override { host_beep(*t_); }
  void add_wait_fds(pollfd* fds, nfds_t& count) override { fds[count++] = {host_key_fd(*t_), POLLIN, 0}; }
  void serve(const pollfd*, nfds_t) override {}
  // Keys typed meanwhile wait in the terminal for the door's next read.
  void add_send_wait_fds(pollfd*, nfds_t&) override {}
  // The shell runs on the terminal itself, which is handed over and redrawn afterwards.
  void run_shell(const ScreenModel&, int, int) override {
    host_suspend(*t_);
    run_command_interpreter();
    host_resume(*t_);
  }
  void note_caller_served(int node) override { host_note_caller_served(*t_, node); }

 private:
  decltype(open_host_terminal()) t_;
};

class WatchPointConsole final : public LocalConsole {
 public:
  ~WatchPointConsole() override { watch_close(w_); }
  // Offers the node's screen; "" when offered, else why it is not.
  std::string open(int node) { return watch_open(w_, node); }
  LocalConsoleKind kind() const override { return LocalConsoleKind::watch_point; }
  void draw(const ScreenModel& s) override { watch_offer(w_, s); }
  std::optional<Key> read_key() override { return watch_read_key(w_); }
  void flush_keys() override { watch_flush_keys(w_); }
  void beep() override { watch_beep(w_); }
  void add_wait_fds(pollfd* fds, nfds_t& count) override { watch_add_fds(w_, fds, count); }
  void serve(const pollfd* fds, nfds_t count) override { watch_serve(w_, fds, count); }
  void add_send_wait_fds(pollfd* fds, nfds_t& count) override { watch_add_listening_fd(w_, fds, count); }
  // The shell runs on the watcher's terminal, as the watcher's own process: the sysop gets a shell
  // of their own terminal and session while the door waits, and nothing of it passes the door.
  void run_shell(const ScreenModel& s, int hangup_fd, int line_fd) override {
    watch_offer(w_, s);
    watch_shell(w_, hangup_fd, line_fd);
  }
  // The watcher's terminal has a size notice of its own.
  void note_caller_served(int) override {}

 private:
  WatchPoint w_;
};

class NoConsole final : public LocalConsole {
 public:
  LocalConsoleKind kind() const override { return LocalConsoleKind::none; }
  void draw(const ScreenModel&) override {}
  std::optional<Key> read_key() override { return std::nullopt; }
  void flush_keys() override {}
  void beep() override {}
  void add_wait_fds(pollfd*, nfds_t&) override {}
  void serve(const pollfd*, nfds_t) override {}
  void add_send_wait_fds(pollfd*, nfds_t&) override {}
  void run_shell(const ScreenModel&, int, int) override {}
  void note_caller_served(int) override {}
};

}  // namespace

std::unique_ptr<LocalConsole> open_host_terminal_console() {
  auto terminal = open_host_terminal();
  if (!terminal) return nullptr;
  return std::make_unique<HostTerminalConsole>(std::move(terminal));
}

WatchPointOffer offer_watch_point(int node) {
  auto console = std::make_unique<WatchPointConsole>();
  std::string problem = console->open(node);
  if (!problem.empty()) return {nullptr, std::move(problem)};
  return {std::move(console), ""};
}

std::unique_ptr<LocalConsole> make_no_console() { return std::make_unique<NoConsole>(); }

}  // namespace velmor
