#include "platform/linux_platform.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/command_interpreter.h"
#include "platform/line_io.h"
#include "platform/terminal_check.h"
#include "platform/terminal_mode.h"

namespace velmor {
namespace {

// True when the line is the terminal the local screen would be drawn on (VELMOR_COM1=/dev/tty under
// a BBS that gives the door a pty): the sysop's screen must then never reach the caller.
// /dev/tty is the process's controlling terminal, which the standard handles are when tcgetpgrp()
// answers for them.
bool line_is_the_local_terminal(int line_fd) {
  if (line_fd < 0) return false;
  if (same_terminal(line_fd, STDIN_FILENO) || same_terminal(line_fd, STDOUT_FILENO)) return true;
  struct stat line {};
  const bool controlling_alias =
      ::fstat(line_fd, &line) == 0 && S_ISCHR(line.st_mode) && line.st_rdev == makedev(5, 0);
  return controlling_alias && (::tcgetpgrp(STDIN_FILENO) != -1 || ::tcgetpgrp(STDOUT_FILENO) != -1);
}

// True when standard error is the same file or terminal as standard input or output (WWIV gives a
// door one pty on all three, so there it is the caller's screen).
bool standard_error_is_a_standard_handle() {
  struct stat err {}, in {}, out {};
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

LinuxPlatform::LinuxPlatform(const LinuxPlatformOptions& options) : options_(options) {
  // Before the terminal is taken over, so that a SIGTERM cannot kill the door with it unrestored.
  install_hangup_signals();
}

// The sysop's terminal is taken over when the door first draws or reads a key, so that nothing of
// the terminal's set-up stands between the door's start and its first byte to the caller. A terminal
// that cannot show the local screen is told why, so that the sysop is not left guessing.
HostTerminal* LinuxPlatform::terminal() {
  if (!options_.headless && !terminal_tried_) {
    terminal_tried_ = true;
    terminal_ = open_host_terminal();
    if (!terminal_) {
      terminal_problem_ = local_screen_problem();
      if (terminal_problem_.empty()) terminal_problem_ = "the terminal could not be taken over";
      if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) say_local_screen_off(terminal_problem_);
    }
  }
  return terminal_.get();
}

std::string LinuxPlatform::screen_problem() {
  if (terminal() != nullptr) return "";
  return options_.headless ? "the door's terminal is the caller's line" : terminal_problem_;
}

LinuxPlatform::~LinuxPlatform() {
  draw();  // the last screen, which stays in view after the terminal is given back (or the watcher leaves)
  watch_close(watch_);
  line_close();
}

void LinuxPlatform::offer_screen(int node) {
  if (terminal() != nullptr || watch_.listening.fd >= 0) return;
  if (const std::string problem = watch_open(watch_, node); !problem.empty())
    log_for_sysop("node " + std::to_string(node) + " cannot be watched: " + problem);
}

int16_t LinuxPlatform::line_open(const LineSettings& settings) {
  line_close();
  if (settings.standard_handles) {
    line_ = make_standard_handles_line(options_.closed.input ? -1 : STDIN_FILENO,
                                       options_.closed.output ? -1 : STDOUT_FILENO);
    return line_->open(settings);
  }
  if (settings.telnet && settings.handle >= 0) {
    line_ = make_telnet_socket_line(settings.handle);
    return line_->open(settings);
  }
  line_ = make_serial_device_line();
  const int16_t status = line_->open(settings);
  if (line_is_the_local_terminal(line_->wait_fd())) {
    options_.headless = true;
    terminal_.reset();
  }
  return status;
}

void LinuxPlatform::line_reinitialise() {
  if (line_) line_->reinitialise();
}

void LinuxPlatform::line_set_send_limit(int ms) {
  if (line_) line_->set_send_limit(ms);
}

void LinuxPlatform::line_close() {
  if (!line_) return;
  flush_line();
  line_->close();
  line_.reset();
}

void LinuxPlatform::line_purge_input() {
  if (line_) line_->purge_input();
}

bool LinuxPlatform::line_data_waiting() { return line_ && line_->data_waiting(); }

int LinuxPlatform::line_read_char() { return line_ ? line_->read_char() : 0; }

bool LinuxPlatform::line_carrier_lost() { return line_ && line_->carrier_lost(); }

void LinuxPlatform::line_send(std::string_view bytes) {
  if (line_) collect_send(sends_, bytes, to_line());
}

void LinuxPlatform::flush_line() {
  if (line_) flush_sends(sends_, to_line());
}

WriteToLine LinuxPlatform::to_line() {
  return [this](std::string_view bytes) { line_->send(bytes); };
}

bool LinuxPlatform::line_hangup_seen() { return (line_ && line_->hangup_seen()) || hangup_signal_seen(); }

std::optional<Key> LinuxPlatform::local_read_key() { return terminal() ? host_read_key(*terminal_) : watch_read_key(watch_); }

void LinuxPlatform::local_flush_keys() {
  if (terminal())
    host_flush_keys(*terminal_);
  else
    watch_flush_keys(watch_);
}

void LinuxPlatform::local_beep() {
  if (terminal())
    host_beep(*terminal_);
  else
    watch_beep(watch_);
}

LocalTime LinuxPlatform::now() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  // A leap second counts as the 59th, so the seconds of the day stay within 0..86399.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min,         std::min(local.tm_sec, 59),     static_cast<int>(ts.tv_nsec / 1000000)};
}

int64_t LinuxPlatform::monotonic_ms() { return monotonic_now_ms(); }

void LinuxPlatform::show_now() {
  flush_line();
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
    if (left <= 0 || line_hangup_seen()) return;
    pollfd wake[2] = {{hangup_signal_fd(), POLLIN, 0}, {line_ ? line_->wait_fd() : -1, POLLRDHUP, 0}};
    ::poll(wake, 2, static_cast<int>(left));
    if (wake[1].revents != 0) return;
  }
}

void LinuxPlatform::wait_for_input(int max_ms, bool watch_line) {
  show_now();
  // Bytes already in the driver's buffer, or a hang-up already seen, do not show on the descriptors.
  if (watch_line && (line_hangup_seen() || line_data_waiting())) return;
  pollfd fds[5];
  nfds_t count = 0;
  if (terminal()) fds[count++] = {host_key_fd(*terminal_), POLLIN, 0};
  watch_add_fds(watch_, fds, count);
  if (watch_line) {
    if (line_) fds[count++] = {line_->wait_fd(), POLLIN, 0};
    fds[count++] = {hangup_signal_fd(), POLLIN, 0};
  }
  if (::poll(fds, count, std::max(max_ms, 0)) > 0) watch_serve(watch_, fds, count);
}

void LinuxPlatform::wait_for_line(int max_ms) {
  show_now();
  if (line_hangup_seen() || line_data_waiting()) return;
  pollfd fds[2] = {{hangup_signal_fd(), POLLIN, 0}, {line_ ? line_->wait_fd() : -1, POLLIN, 0}};
  ::poll(fds, 2, std::max(max_ms, 0));
}

std::optional<std::string> LinuxPlatform::env(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

// Headless, the shell runs on the watcher's terminal, as the watcher's own process: the sysop gets
// a shell of their own terminal and session while the door waits, and nothing of it passes the door.
void LinuxPlatform::run_shell() {
  flush_line();
  if (!terminal()) {
    draw();
    watch_shell(watch_, hangup_signal_fd(), line_ ? line_->wait_fd() : -1);
    return;
  }
  host_suspend(*terminal_);
  run_command_interpreter();
  host_resume(*terminal_);
}

void LinuxPlatform::log_for_sysop(std::string_view line) {
  ::openlog("velmor", LOG_PID, LOG_USER);
  ::syslog(LOG_ERR, "%.*s", static_cast<int>(line.size()), line.data());
  ::closelog();
  // Headless, the standard handles may be the caller's; with a local screen, stderr is under it.
  const bool callers = options_.headless && standard_error_is_a_standard_handle();
  const bool under_the_local_screen = terminal() != nullptr && ::isatty(STDERR_FILENO);
  if (callers || under_the_local_screen) return;
  write_line(STDERR_FILENO, "velmor: " + std::string(line) + "\n");
}

void LinuxPlatform::draw() {
  if (terminal())
    host_draw(*terminal_, model_);
  else
    watch_offer(watch_, model_);
}

}  // namespace velmor
