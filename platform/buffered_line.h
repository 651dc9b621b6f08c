// The half of a caller-line driver that the Linux drivers share: the open and hung-up state, the
// receive buffer, and the reading, sending and purging on top of them. A driver supplies the
// descriptors at open and, where it has one, its own carrier signal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/line_driver.h"
#include "platform/line_io.h"

namespace velmor {

class BufferedLine : public LineDriver {
 public:
  // Until the kit says otherwise, how long each send may go on: the longest inactivity a caller is allowed.
  static constexpr int default_send_limit_ms = 300 * 1000;

  void purge_input() override;
  bool data_waiting() override;
  int read_char() override;
  bool carrier_lost() override;
  void send(std::string_view bytes) override;
  bool hangup_seen() override { return hung_; }
  void set_send_limit(int ms) override { send_until_ms_ = monotonic_now_ms() + ms; }
  int wait_fd() const override { return open_ ? in_ : -1; }
  void serve_while_sending(SendWaitAlso also) override { also_ = std::move(also); }

 protected:
  // Starts a fresh open on the given descriptors (-1: the line could not be reached, a hang-up), for
  // a caller at `caller_speed` bits a second (0: not known).
  void start(int in_fd, int out_fd, int32_t caller_speed);
  // Ends the open after the last bytes sent have left (bounded); the descriptors are the driver's
  // to release.
  void stop();
  // False once the line's own carrier signal says the caller has gone.
  virtual bool carrier_present() { return true; }

 private:
  // Takes in what has arrived and notes a hang-up.
  void refresh();

  int in_ = -1;
  int out_ = -1;
  bool open_ = false;
  bool hung_ = false;
  int64_t send_until_ms_ = -1;  // monotonic; -1: the kit has set no limit
  SendWaitAlso also_;
  int64_t last_send_ms_ = -1;  // monotonic; -1: nothing sent yet
  int32_t caller_speed_ = 0;
  std::size_t backlog_bytes_ = 0;     // of what was sent, what the caller's pace had not carried by the last send
  std::optional<bool> send_delayed_;  // a TCP socket's Nagle setting before the open, given back at the end
  ReceiveBuffer rx_;
};

}  // namespace velmor
