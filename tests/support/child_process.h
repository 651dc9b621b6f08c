// Runs part of a test in a forked child whose rights differ from the test's: as the unprivileged
// user nobody (the tests may run as root, whom permission bits never stop, so a read-only file or
// folder is only tested for real without root), or with a limit on the size of any file it writes
// (a write that runs out of room, as on a full disk).
#pragma once
#include <sys/types.h>

#include <functional>

namespace velmor::test {

struct ChildRights {
  bool as_nobody = false;    // give root up for user and group 65534 first
  off_t max_file_bytes = -1;  // -1: no limit; otherwise a write past it fails with EFBIG
};

// How the child's check ended.
enum class ChildResult { held, failed, not_set_up };

// Forks, sets the rights, runs the check and ends the child with its result. Only the return value
// crosses back: the check must not use the test framework's assertions.
ChildResult run_in_child(const std::function<bool()>& check, ChildRights rights = {});

}  // namespace velmor::test
