#include "kit/session/terminal_detection.h"

#include "kit/screen/caller_stream.h"
#include "kit/session/time_watch.h"
#include "platform/tick_delay.h"

namespace velmor {
namespace {

// Seconds of delay that one try waits at most for its answer.
constexpr int16_t try_seconds = 2;

// What has come back of the answers ESC "[" rows ";" columns "R" so far.
struct AnswerWatch {
  bool bracket_seen = false;  // the result: a "[" counts, whatever stands around it
  bool in_answer = false;     // a "[" came, and the "R" that ends its answer not yet
  int complete = 0;           // answers received up to their "R"
};

void take(AnswerWatch& watch, int c) {
  if (c == '[') {
    watch.bracket_seen = true;
    watch.in_answer = true;
  } else if (c == 'R' && watch.in_answer) {
    watch.in_answer = false;
    ++watch.complete;
  }
}

// Reads what arrives until as many answers are complete as requests may still be answered, or the
// try's time is up: a terminal that answers at once is not kept waiting, and an answer that comes
// in pieces, or late to the first request while the second is out, is read to its end.
void listen(Kit& kit, AnswerWatch& watch, int awaited) {
  const int64_t until = kit.os.monotonic_ms() + delay_ms(try_seconds);
  for (;;) {
    while (kit.os.line().data_waiting()) take(watch, kit.os.line().read_char());
    if (watch.complete >= awaited || kit.os.line().hangup_seen()) return;
    const int64_t left = until - kit.os.monotonic_ms();
    if (left <= 0) return;
    kit.os.wait_for_line(static_cast<int>(left));
  }
}

}  // namespace

void terminal_detection(Kit& kit) {
  if (kit.session.local_session) {
    kit.session.ansi_flag = true;
    return;
  }
  AnswerWatch watch;
  for (int asked = 1; asked <= 2; ++asked) {
    kit.os.line().purge_input();
    send_to_caller(kit, esc_string + "[6n");
    listen(kit, watch, asked);
    if (watch.bracket_seen) {
      kit.session.ansi_flag = true;
      kit.os.line().purge_input();
      return;
    }
    check_carrier_notice(kit);
  }
}

}  // namespace velmor
