/*
 * Runs a caller's line over a pair of descriptors: refresh() pulls arrived bytes into rx_, and the
 * reading calls take them from there. A failed fill, a failed send or a lost carrier sets hung_,
 * which stays set until the next start() and turns reading, sending and purging into no-ops.
 * stop() must run before the descriptors are released, because it still uses the output one.
 */
#include "platform/buffered_line.h"

#include <termios.h>

namespace velmor {
namespace {

// How many buffer-fulls a purge discards at most, so a caller who floods cannot hold it forever.
constexpr int purge_rounds = 16;

}  // namespace

void BufferedLine::start(int in_fd, int out_fd, int32_t caller_speed) {
  caller_speed_ = caller_speed;
  backlog_bytes_ = 0;
  in_ = in_fd;
  out_ = out_fd;
  open_ = true;
  hung_ = in_fd < 0 || out_fd < 0;
  rx_.clear();
  send_delayed_ = out_fd >= 0 ? send_without_delay(out_fd) : std::nullopt;
}

// Drains only if something was sent and the caller is still there. Resetting last_send_ms_ keeps
// the next open from waiting for this one's bytes.
void BufferedLine::stop() {
  if (open_ && !hung_ && last_send_ms_ >= 0) drain_output(out_, last_send_ms_, backlog_bytes_, caller_speed_);
  if (open_ && send_delayed_) restore_send_delay(out_, *send_delayed_);
  send_delayed_.reset();
  last_send_ms_ = -1;
  open_ = false;
  in_ = out_ = -1;
  rx_.clear();
}

void BufferedLine::refresh() {
  if (!rx_.fill_from(in_) || !carrier_present()) hung_ = true;
}

// A terminal drops its input queue at once; pipes and sockets are read out and the bytes dropped.
void BufferedLine::purge_input() {
  rx_.clear();
  if (!open_ || hung_) return;
  ::tcflush(in_, TCIFLUSH);
  for (int round = 0; round < purge_rounds && !hung_; ++round) {
    refresh();
    if (rx_.empty()) break;
    rx_.clear();
  }
}

bool BufferedLine::data_waiting() {
  if (!open_ || hung_) return false;
  refresh();
  return !hung_ && !rx_.empty();
}

int BufferedLine::read_char() {
  if (!open_ || hung_) return 0;
  if (rx_.empty()) refresh();
  return hung_ || rx_.empty() ? 0 : rx_.take();
}

bool BufferedLine::carrier_lost() {
  if (!open_) return false;
  if (!hung_) refresh();
  return hung_;
}

void BufferedLine::send(std::string_view bytes) {
  if (!open_ || hung_) return;
  const int64_t now = monotonic_now_ms();
  // The elapsed time counts from the previous send, so this must run before last_send_ms_ is
  // overwritten.
  backlog_bytes_ = bytes.size() + still_on_the_way(backlog_bytes_, now - last_send_ms_, caller_speed_);
  last_send_ms_ = now;
  const SendWait wait{.still_connected = [this] { return carrier_present(); },
                      .until_ms = send_until_ms_ >= 0 ? send_until_ms_ : last_send_ms_ + default_send_limit_ms,
                      .also = &also_};
  if (!carrier_present() || !send_all(out_, bytes, wait)) hung_ = true;
}

}  // namespace velmor
