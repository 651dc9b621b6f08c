/*
 * Starts the user's shell, or /bin/sh when SHELL is unset or empty, and blocks until it exits; if
 * it cannot be started, the function returns at once without reporting it.
 */
#include "platform/command_interpreter.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace velmor {

void run_command_interpreter() {
  const char* shell = std::getenv("SHELL");
  const std::string path = shell && *shell ? shell : "/bin/sh";
  posix_spawnattr_t attr;
  ::posix_spawnattr_init(&attr);
  // The shell gets SIGPIPE back; the hang-up handlers are reset by exec itself.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  // A signal can interrupt waitpid while the shell still runs, so EINTR repeats the wait.
  if (::posix_spawnp(&pid, path.c_str(), nullptr, &attr, argv, environ) == 0)
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  ::posix_spawnattr_destroy(&attr);
}

}  // namespace velmor
