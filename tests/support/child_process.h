// Runs part of a test in a forked child whose rights differ from the test's: as the unprivileged
// user nobody (the tests may run as root, whom permission bits never stop, so a read-only file or
// folder is only tested for real without root), with a limit on the size of any file it writes
// (a write that runs out of room, as on a full disk), or with a small disk of its own.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace velmor::test {

struct ChildRights {
  bool as_nobody = false;     // give root up for user and group 65534 first
  off_t max_file_bytes = -1;  // -1: no limit; otherwise a write past it fails with EFBIG
  // When named, a folder on which a tmpfs of small_disk_bytes (open to every user, as /tmp is) is
  // mounted first, in the child's own mount namespace: a disk that fills up, which only the child
  // sees and which goes with it. Where mounting is not allowed (no root) the child is not set up.
  std::string small_disk = {};
  size_t small_disk_bytes = 0;
};

// How the child's check ended.
enum class ChildResult { held, failed, not_set_up };

// Forks, sets the rights, runs the check and ends the child with its result. Only the return value
// crosses back: the check must not use the test framework's assertions.
ChildResult run_in_child(const std::function<bool()>& check, ChildRights rights = {});

}  // namespace velmor::test
