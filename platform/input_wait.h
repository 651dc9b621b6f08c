// Waiting for input on several descriptors at once, for a program that serves more than one (the
// watcher: the door's socket, the sysop's keys and the hang-up signals).
#pragma once
#include <initializer_list>
#include <vector>

namespace velmor {

struct InputWait {
  // One per descriptor, in the order given: input is waiting, or the other side hung up or failed.
  std::vector<bool> ready;
  // The wait itself failed; a signal that cuts it short is no failure.
  bool failed = false;
};

// Waits until one of the descriptors is ready or wait_ms have passed (-1: without a limit). A
// negative descriptor is never ready.
InputWait wait_for_input(std::initializer_list<int> fds, int wait_ms);

}  // namespace velmor
