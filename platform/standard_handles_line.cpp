// The caller on the door's standard input and output ("/FD"), as Linux BBS packages hand it over:
// a socket, a pipe pair or a pty. The descriptors belong to the BBS, so the driver never closes
// them and never changes their flags; it waits with poll() instead of setting O_NONBLOCK. A pty
// comes in its default mode (line editing, echo, signals from keys): it is made raw while the
// door holds it and given back with the settings it had.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/buffered_line.h"
#include "platform/terminal_mode.h"

namespace velmor {
namespace {

class StandardHandlesLine final : public BufferedLine {
 public:
  StandardHandlesLine(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {}
  ~StandardHandlesLine() override { release(); }

  // A handle that is not open shows up as a hang-up at the first look at the line.
  int16_t open(const LineSettings& settings) override {
    release();
    start(in_, out_, settings.caller_speed);
    const bool both_open = in_ >= 0 && out_ >= 0 && ::fcntl(in_, F_GETFD) != -1 && ::fcntl(out_, F_GETFD) != -1;
    if (!both_open) return 0;
    hold(in_);
    if (out_ != in_) hold(out_);
    return fossil_ready;
  }

  void close() override { release(); }

  // CP437's 255 is a blank, but to a telnet client behind the BBS a lone 255 is the start of a
  // command that swallows the bytes after it; not every BBS doubles it, so it goes as a blank.
  void send(std::string_view bytes) override {
    if (bytes.find('\xff') == std::string_view::npos) return BufferedLine::send(bytes);
    std::string safe(bytes);
    std::replace(safe.begin(), safe.end(), '\xff', ' ');
    BufferedLine::send(safe);
  }

  void reinitialise() override {
    for (const HeldTerminal& t : held_) reapply(t);
  }

 private:
  // Takes a handle that is a terminal into raw mode, unless it is the same terminal as one held.
  void hold(int fd) {
    if (!::isatty(fd)) return;
    for (const HeldTerminal& t : held_)
      if (same_terminal(t.fd, fd)) return;
    if (auto t = hold_terminal(fd)) held_.push_back(*t);
  }

  void release() {
    stop();
    for (const HeldTerminal& t : held_) give_back(t);
    held_.clear();
  }

  int in_;
  int out_;
  std::vector<HeldTerminal> held_;
};

}  // namespace

std::unique_ptr<LineDriver> make_standard_handles_line(int in_fd, int out_fd) {
  return std::make_unique<StandardHandlesLine>(in_fd, out_fd);
}

}  // namespace velmor
