#include "platform/linux_platform.h"

#include <poll.h>
#include <sys/stat.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/command_interpreter.h"
#include "platform/fallback_log.h"
#include "platform/line_io.h"
#include "platform/terminal_check.h"

namespace velmor {
namespace {

// True when standard error is the same file or terminal as standard input or output (WWIV gives a
// door one pty on all three, so there it is the caller's screen).
bool standard_error_is_a_standard_handle() {
  struct stat err {
  }, in{}, out{};
  if (::fstat(STDERR_FILENO, &err) != 0) return true;
  const auto same = [&err](const struct stat& other) {
    return err.st_dev == other.st_dev && err.st_ino == other.st_ino && err.st_rdev == other.st_rdev;
  };
  return (::fstat(STDIN_FILENO, &in) == 0 && same(in)) || (::fstat(STDOUT_FILENO, &out) == 0 && same(out));
}

// Writes every byte it can of a line for the sysop to a descriptor.
void write_line(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// On the terminal, and on standard error when that is somewhere else (a log).
void say_local_screen_off(const std::string& why) {
  const std::string text = "velmor: the local screen is off: " + why + "\n";
  write_line(STDOUT_FILENO, text);
  if (!standard_error_is_a_standard_handle()) write_line(STDERR_FILENO, text);
}

}  // namespace

LinuxPlatform::LinuxPlatform(const LinuxPlatformOptions& options)
    : options_(options),
      line_({.closed = options.closed,
             .on_local_terminal = [this] { give_up_terminal(); },
             .while_sending = console_while_sending()}) {
  // Before the terminal is taken over, so that a SIGTERM cannot kill the door with it unrestored.
  install_hangup_signals();
}

// The sysop's terminal is taken over when the door first draws or reads a key, so that nothing of
// the terminal's set-up stands between the door's start and its first byte to the caller.
LocalConsole& LinuxPlatform::console() {
  if (!console_) console_ = options_.headless ? make_no_console() : host_terminal_or_none();
  return *console_;
}

// A terminal that cannot show the local screen is told why, so that the sysop is not left guessing.
std::unique_ptr<LocalConsole> LinuxPlatform::host_terminal_or_none() {
  if (auto terminal = open_host_terminal_console()) return terminal;
  terminal_problem_ = local_screen_problem();
  if (terminal_problem_.empty()) terminal_problem_ = "the terminal could not be taken over";
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) say_local_screen_off(terminal_problem_);
  return make_no_console();
}

std::string LinuxPlatform::screen_problem() {
  // A sysop's session on a terminal too small to show it would wait behind the size notice.
  if (console().kind() == LocalConsoleKind::host_terminal) return terminal_size_problem();
  return options_.headless ? "the door's terminal is the caller's line" : terminal_problem_;
}

LinuxPlatform::~LinuxPlatform() {
  draw();  // the last screen, which stays in view after the terminal is given back (or the watcher leaves)
  line_.close();
}

void LinuxPlatform::offer_screen(int node) {
  // A door with a terminal of its own shows its screen there; an open line is a caller it serves.
  if (console().kind() == LocalConsoleKind::host_terminal && line_.wait_fd() >= 0) console().note_caller_served(node);
  if (console().kind() != LocalConsoleKind::none) return;
  WatchPointOffer offer = offer_watch_point(node);
  if (offer.console)
    console_ = std::move(offer.console);
  else
    log_for_sysop("node " + std::to_string(node) + " cannot be watched: " + offer.problem);
}

// A console not chosen yet has nothing to serve, and is not chosen for a send.
SendWaitAlso LinuxPlatform::console_while_sending() {
  return {.add_fds =
              [this](pollfd* fds, nfds_t& count) {
                if (console_) console_->add_send_wait_fds(fds, count);
              },
          .serve =
              [this](const pollfd* fds, nfds_t count) {
                console_->serve(fds, count);
                draw();
              }};
}

void LinuxPlatform::give_up_terminal() {
  options_.headless = true;
  if (console_ && console_->kind() == LocalConsoleKind::host_terminal) console_ = make_no_console();
}

std::optional<Key> LinuxPlatform::local_read_key() { return console().read_key(); }

void LinuxPlatform::local_flush_keys() { console().flush_keys(); }

void LinuxPlatform::local_beep() { console().beep(); }

LocalTime LinuxPlatform::now() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  // A leap second counts as the 59th, so the seconds of the day stay within 0..86399.
  return LocalTime{local.tm_year + 1900,
                   local.tm_mon + 1,
                   local.tm_mday,
                   local.tm_hour,
                   local.tm_min,
                   std::min(local.tm_sec, 59),
                   static_cast<int>(ts.tv_nsec / 1000000)};
}

int64_t LinuxPlatform::monotonic_ms() { return monotonic_now_ms(); }

void LinuxPlatform::show_now() {
  line_.flush();
  draw();
}

// Sleeps in poll() on the hang-up signal's descriptor and on the line, so a SIGHUP or SIGTERM (even
// one that came just before) or a caller who hangs up cuts the sleep short and the door can end at
// once. The line is asked for hang-ups only: the caller's keys do not shorten a pause.
void LinuxPlatform::sleep_ms(int ms) {
  show_now();
  const int64_t until = monotonic_ms() + std::max(ms, 0);
  for (;;) {
    const int64_t left = until - monotonic_ms();
    if (left <= 0 || line_.hangup_seen()) return;
    pollfd wake[2] = {{hangup_signal_fd(), POLLIN, 0}, {line_.wait_fd(), POLLRDHUP, 0}};
    ::poll(wake, 2, static_cast<int>(left));
    if (wake[1].revents != 0) return;
  }
}

void LinuxPlatform::wait_for_input(int max_ms, bool watch_line) {
  show_now();
  // Bytes already in the driver's buffer, or a hang-up already seen, do not show on the descriptors.
  if (watch_line && (line_.hangup_seen() || line_.data_waiting())) return;
  pollfd fds[most_wait_fds + 2];  // the console's, then the line and the hang-up signal
  nfds_t count = 0;
  console().add_wait_fds(fds, count);
  if (watch_line) {
    if (line_.wait_fd() >= 0) fds[count++] = {line_.wait_fd(), POLLIN, 0};
    fds[count++] = {hangup_signal_fd(), POLLIN, 0};
  }
  if (::poll(fds, count, std::max(max_ms, 0)) > 0) console().serve(fds, count);
}

void LinuxPlatform::wait_for_line(int max_ms) {
  show_now();
  if (line_.hangup_seen() || line_.data_waiting()) return;
  pollfd fds[2] = {{hangup_signal_fd(), POLLIN, 0}, {line_.wait_fd(), POLLIN, 0}};
  ::poll(fds, 2, std::max(max_ms, 0));
}

std::optional<std::string> LinuxPlatform::env(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

void LinuxPlatform::run_shell() {
  line_.flush();
  console().run_shell(model_, hangup_signal_fd(), line_.wait_fd());
}

void LinuxPlatform::log_for_sysop(std::string_view line) {
  ::openlog("velmor", LOG_PID, LOG_USER);
  ::syslog(LOG_ERR, "%.*s", static_cast<int>(line.size()), line.data());
  ::closelog();
  // Headless, the standard handles may be the caller's; with a local screen, stderr is under it.
  const bool callers = options_.headless && standard_error_is_a_standard_handle();
  const bool under_the_local_screen = console().kind() == LocalConsoleKind::host_terminal && ::isatty(STDERR_FILENO);
  if (!callers && !under_the_local_screen)
    write_line(STDERR_FILENO, "velmor: " + std::string(line) + "\n");
  else if (!system_log_present())
    append_to_fallback_log(line);  // nowhere else would take it
}

void LinuxPlatform::draw() { console().draw(model_); }

}  // namespace velmor
