// The caller on a telnet socket that the BBS handed over by its number (DOOR32.SYS, comm type 2):
// the door speaks the telnet protocol on it itself. The socket belongs to the BBS: the driver
// neither closes it nor changes its flags, and waits with poll() as on the standard handles.
#include <sys/stat.h>

#include "platform/buffered_line.h"
#include "pure/exit_and_failure.h"
#include "pure/telnet.h"

namespace velmor {
namespace {

// How many received bytes one look at the line takes through the protocol at most, so that a
// client flooding it with commands cannot keep the door from its other work.
constexpr int bytes_per_look = 4096;

// How many bytes a purge takes through the protocol at most, so that a flood cannot hold it.
constexpr int purge_bytes = 16 * 4096;

bool is_socket(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

class TelnetSocketLine final : public BufferedLine {
 public:
  explicit TelnetSocketLine(int fd) : fd_(fd) {}

  // A number that names no open socket is no caller's line: RunTimeFailure{52 "Bad File Number"}.
  int16_t open(const LineSettings& settings) override {
    stop();
    if (!is_socket(fd_)) throw RunTimeFailure{error_number::bad_file_number, 0};
    start(fd_, fd_, settings.caller_speed);
    receiver_ = TelnetReceiver{};
    waiting_ = -1;
    return 0;
  }

  void close() override { stop(); }
  void reinitialise() override {}

  bool data_waiting() override { return !hangup_seen() && (waiting_ >= 0 || next_caller_byte(bytes_per_look)); }

  int read_char() override {
    if (hangup_seen() || (waiting_ < 0 && !next_caller_byte(bytes_per_look))) return 0;
    const int c = waiting_;
    waiting_ = -1;
    return c;
  }

  // The dropped bytes still go through the protocol, so that a command cut in two by the purge
  // does not take the caller's next keys for its rest.
  void purge_input() override {
    waiting_ = -1;
    for (int taken = 0; taken < purge_bytes && BufferedLine::data_waiting(); ++taken)
      telnet_receive(receiver_, static_cast<unsigned char>(BufferedLine::read_char()));
  }

  void send(std::string_view bytes) override { BufferedLine::send(telnet_escape(bytes)); }

 private:
  // Takes received bytes through the protocol until one is the caller's (kept in waiting_), at
  // most `limit` of them; false when none came.
  bool next_caller_byte(int limit) {
    for (int taken = 0; taken < limit && BufferedLine::data_waiting(); ++taken) {
      waiting_ = telnet_receive(receiver_, static_cast<unsigned char>(BufferedLine::read_char()));
      if (waiting_ >= 0) return true;
    }
    return false;
  }

  int fd_;
  TelnetReceiver receiver_;
  int waiting_ = -1;  // a caller's byte taken from the protocol and not yet read
};

}  // namespace

std::unique_ptr<LineDriver> make_telnet_socket_line(int fd) { return std::make_unique<TelnetSocketLine>(fd); }

}  // namespace velmor
