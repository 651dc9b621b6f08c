// SIGHUP and SIGTERM are hang-ups of the caller's line: the handler only records them, and wakes
// any poll() through a self-pipe, so the door ends through its normal carrier-lost path. SIGPIPE,
// SIGTTOU and SIGTTIN are ignored.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/line_driver.h"

namespace velmor {
namespace {

volatile sig_atomic_t signal_seen = 0;
bool installed = false;
int wake_read_fd = -1;
int wake_write_fd = -1;

// Async-signal-safe: sets the flag and writes one byte (a full pipe already wakes poll()).
extern "C" void on_hangup_signal(int) {
  const int saved_errno = errno;
  signal_seen = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_write_fd, &byte, 1);
  errno = saved_errno;
}

}  // namespace

void install_hangup_signals() {
  if (installed) return;
  installed = true;
  // Without the pipe the flag still works; waits then notice it at their next wake-up.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read_fd = fds[0];
    wake_write_fd = fds[1];
  }

  struct sigaction hangup {};
  hangup.sa_handler = on_hangup_signal;
  sigemptyset(&hangup.sa_mask);
  // No SA_RESTART: a write blocked on a stalled line returns EINTR so the send can stop.
  hangup.sa_flags = 0;
  ::sigaction(SIGHUP, &hangup, nullptr);
  ::sigaction(SIGTERM, &hangup, nullptr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  // A door that a BBS left outside the foreground of its pty must not be stopped when it sets the
  // line raw or reads it; a read there fails instead, which counts as a hang-up.
  ::sigaction(SIGTTOU, &ignore, nullptr);
  ::sigaction(SIGTTIN, &ignore, nullptr);
}

bool hangup_signal_seen() { return signal_seen != 0; }

int hangup_signal_fd() { return wake_read_fd; }

}  // namespace velmor
