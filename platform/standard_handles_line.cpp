// The caller on the door's standard input and output ("/FD"), as Linux BBS packages hand it over:
// a socket, a pipe pair or a pty. The descriptors belong to the BBS, so the driver never closes
// them and never changes their flags; it waits with poll() instead of setting O_NONBLOCK.
#include <fcntl.h>

#include "platform/buffered_line.h"

namespace velmor {
namespace {

class StandardHandlesLine final : public BufferedLine {
 public:
  StandardHandlesLine(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {}

  // A handle that is not open shows up as a hang-up at the first look at the line.
  int16_t open(const LineSettings&) override {
    start(in_, out_);
    const bool both_open = ::fcntl(in_, F_GETFD) != -1 && ::fcntl(out_, F_GETFD) != -1;
    return both_open ? fossil_ready : 0;
  }

  void close() override { stop(); }

 private:
  int in_;
  int out_;
};

}  // namespace

std::unique_ptr<LineDriver> make_standard_handles_line(int in_fd, int out_fd) {
  return std::make_unique<StandardHandlesLine>(in_fd, out_fd);
}

}  // namespace velmor
