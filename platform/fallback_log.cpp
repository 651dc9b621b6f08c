/*
 * Opens a per-user file afresh for each line, checks what it opened, then adds one stamped line;
 * nothing is kept between calls.
 */
#include "platform/fallback_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/descriptor.h"

namespace velmor {

bool system_log_present() {
  struct stat st {};
  return ::stat("/dev/log", &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string fallback_log_path() {
  const char* tmp = std::getenv("TMPDIR");
  // An unset, empty or relative TMPDIR gives /tmp, so the current directory never matters.
  const std::string folder = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
  return folder + "/velmor-errors-" + std::to_string(::geteuid()) + ".log";
}

bool append_to_fallback_log(std::string_view line) {
  // With O_NONBLOCK, a FIFO that has no reader fails here instead of hanging the door.
  Fd f(::open(fallback_log_path().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
  struct stat st {};
  // Checks the open descriptor, so the file tested is the one written.
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  const size_t n = ::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  const std::string text =
      std::string(stamp, n) + " velmor[" + std::to_string(::getpid()) + "]: " + std::string(line) + "\n";
  // A short write also counts as failure.
  return ::write(f.fd, text.data(), text.size()) ==
         static_cast<ssize_t>(text.size());  // one write, as O_APPEND keeps whole
}

}  // namespace velmor
