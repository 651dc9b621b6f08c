// A pseudo-terminal pair for tests of the serial-device line: the test plays the caller on the
// master side, the driver opens the slave by name.
#pragma once
#include <functional>
#include <string>

namespace velmor::test {

struct PtyPair {
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // The caller sends bytes to the door.
  void send(const std::string& bytes);
  // What the door sent, once `count` bytes have come (or a few seconds have passed).
  std::string receive(std::size_t count);
  // The caller hangs up: the master side closes.
  void hang_up();

  int master = -1;
  std::string slave_path;
};

// Waits in short polls until `done` holds, for a few seconds at most; its value at the end.
bool eventually(const std::function<bool()>& done);

}  // namespace velmor::test
