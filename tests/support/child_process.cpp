/*
 * Forks, applies the requested rights in the child, runs the check there and waits for the result,
 * which travels as an exit code: 0 for held, 1 for failed, 2 for not set up. The test's own
 * process keeps its rights.
 */
#include "support/child_process.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace velmor::test {
namespace {

constexpr int nobody = 65534;

// The mount is made private first, so that nothing of it reaches the test's own namespace.
bool mount_small_disk(const ChildRights& rights) {
  const std::string options = "size=" + std::to_string(rights.small_disk_bytes) + ",mode=1777";
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", rights.small_disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

bool take_rights(const ChildRights& rights) {
  // The mount comes first and setuid last, because mounting and setgid need the root rights that
  // setuid gives up.
  if (!rights.small_disk.empty() && !mount_small_disk(rights)) return false;
  if (rights.as_nobody && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) return false;
  if (rights.max_file_bytes >= 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the child
    const rlimit limit{static_cast<rlim_t>(rights.max_file_bytes), static_cast<rlim_t>(rights.max_file_bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  }
  return true;
}

}  // namespace

ChildResult run_in_child(const std::function<bool()>& check, ChildRights rights) {
  const pid_t child = ::fork();
  if (child < 0) return ChildResult::not_set_up;
  if (child == 0) {
    int code = 2;
    // An exception must not leave this branch, or the child would carry on with a second copy of
    // the test run.
    try {
      code = !take_rights(rights) ? 2 : check() ? 0 : 1;
    } catch (...) {
      code = 1;
    }
    ::_exit(code);
  }
  int status = 0;
  // A child ended by a signal, as in a crash, has no exit code and counts as failed.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return ChildResult::failed;
  switch (WEXITSTATUS(status)) {
    case 0: return ChildResult::held;
    case 1: return ChildResult::failed;
    default: return ChildResult::not_set_up;
  }
}

}  // namespace velmor::test
