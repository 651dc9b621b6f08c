/*
 * Opens a pty master, leaves the slave to be opened by path, and bounds its waits by counted steps
 * of 5 ms.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

namespace velmor::test {
namespace {

constexpr int patience_ms = 5000;
constexpr int step_ms = 5;

}  // namespace

PtyPair::PtyPair() {
  master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) throw std::runtime_error("no pty");
  slave_path = ::ptsname(master);
}

PtyPair::~PtyPair() { hang_up(); }

void PtyPair::send(const std::string& bytes) {
  if (::write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("pty write");
}

std::string PtyPair::receive(std::size_t count) {
  std::string got;
  // Counts rounds, not time: at most 5000 / 5 = 1000 reads of up to 256 bytes, so the result may
  // hold more than `count` bytes, or fewer.
  for (int waited = 0; got.size() < count && waited < patience_ms; waited += step_ms) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, step_ms) != 1 || !(p.revents & POLLIN)) continue;
    char buf[256];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

void PtyPair::hang_up() {
  if (master >= 0) ::close(master);
  // Makes a second call, such as the destructor's, do nothing.
  master = -1;
}

bool eventually(const std::function<bool()>& done) {
  for (int waited = 0; waited < patience_ms; waited += step_ms) {
    if (done()) return true;
    ::poll(nullptr, 0, step_ms);
  }
  // Counts a condition that came true during the last sleep.
  return done();
}

}  // namespace velmor::test
