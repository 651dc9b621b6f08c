#include "kit/session/caller_input.h"

#include <cstdlib>
#include <vector>

#include "kit/screen/caller_stream.h"
#include "kit/screen/output.h"
#include "kit/screen/status_lines.h"
#include "kit/screen/pc_services.h"
#include "kit/session/sysop_keys.h"
#include "kit/session/time_watch.h"

namespace velmor {
namespace {

constexpr size_t max_wrapped_lines = 20;
// However long a caller types without Enter, a reply never holds more than this.
constexpr size_t max_reply_length = (max_wrapped_lines + 1) * 80;

const std::string bs = "\x08";
const std::string cr = "\r";
const std::string code_31 = "\x1f";
const std::string code_127 = "\x7f";

// The state of one call; the line itself lives in kit.input.last_input.
struct InputCall {
  std::vector<std::string> wrapped;
  size_t wrapped_length = 0;
  int16_t start_col = 1;
  int32_t start_time = 0;
  bool status_latch = false;
};

int32_t seconds_now(Kit& kit) { return seconds_since_midnight(kit.os.now()); }

void backspace(Kit& kit, InputCall& call) {
  std::string& line = kit.input.last_input;
  if (!line.empty()) {
    const CellPlace erased = local_backspace(kit);
    kit.screen.cursor_row = erased.row;
    kit.screen.cursor_col = erased.col;
    send_to_caller(kit, "\x08 \x08");
    line.pop_back();
    screen_move_cursor(kit.os.screen(), kit.screen.cursor_row, kit.screen.cursor_col);
  }
  if (line.empty() && !call.wrapped.empty()) {
    line = call.wrapped.back();
    const bool first = call.wrapped.size() == 1;
    kit.screen.cursor_col = static_cast<int16_t>(line.size() + (first ? call.start_col : 1));
    --kit.screen.cursor_row;
    output(kit, "", {.row = kit.screen.cursor_row, .col = kit.screen.cursor_col});
    call.wrapped.pop_back();
    call.wrapped_length = 0;
    for (const auto& w : call.wrapped) call.wrapped_length += w.size();
  }
}

// Moves the last word to the next screen line once the cursor reaches column 80.
void word_wrap(Kit& kit, InputCall& call, const InputOptions& options) {
  std::string& line = kit.input.last_input;
  const size_t blank = line.rfind(' ');
  if (blank == std::string::npos) return;
  const size_t p = blank + 1;  // 1-based position of the blank
  const std::string tail = line.substr(p);
  const auto tail_col = static_cast<int16_t>(kit.screen.cursor_col + static_cast<int>(p) - static_cast<int>(line.size()));
  // A plain-text caller's terminal is not positioned: it steps back over the word before the blanks.
  if (!kit.session.ansi_flag) send_to_caller(kit, std::string(tail.size(), '\b'));
  kit.screen.markup_suppressed = true;
  output(kit, std::string(tail.size(), ' '),
         {.fore = options.echo_fore, .back = options.echo_back, .col = tail_col, .newline = true});
  kit.screen.markup_suppressed = true;
  output(kit, tail, {.fore = options.echo_fore, .back = options.echo_back});
  call.wrapped.push_back(line.substr(0, p));
  call.wrapped_length += p;
  line = tail;
}

void normal_end(Kit& kit, InputCall& call) {
  if (kit.input.newline_suppressed)
    kit.input.newline_suppressed = false;
  else
    new_line(kit, 1);
  if (call.wrapped.empty()) return;
  std::string joined;
  for (const auto& w : call.wrapped) joined += w;
  kit.input.last_input = joined + kit.input.last_input;
}

}  // namespace

void decode_key(Kit& kit, const std::string& key) {
  const std::string padded = key + std::string(2, '\0');
  const auto low = static_cast<uint8_t>(padded[0]);
  const auto high = static_cast<uint8_t>(padded[1]);
  kit.input.last_key_code = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

void input_flush(Kit& kit, InputSide side) {
  if (side != InputSide::local_keyboard) kit.os.line().purge_input();
  if (side != InputSide::caller_line) kit.os.local_flush_keys();
}

void caller_input(Kit& kit, const InputOptions& options) {
  InputCall call;
  std::string& line = kit.input.last_input;
  kit.os.screen().cursor_visible = true;
  line.clear();
  call.start_time = seconds_now(kit);
  kit.watch.last_activity = call.start_time;
  call.start_col = kit.screen.cursor_col;
  const bool limited = options.max_length > 0;
  const size_t max_length = limited ? static_cast<size_t>(options.max_length) : 0;
  output(kit, options.prompt,
         {.fore = options.prompt_fore,
          .back = options.prompt_back,
          .row = options.prompt_row,
          .col = options.prompt_col,
          .markup = true});

  for (;;) {
    time_check(kit, kit.watch.last_activity);

    const int32_t now = seconds_now(kit);
    if (now % 30 == 0 && !call.status_latch) {
      status_refresh(kit);
      call.status_latch = true;
    } else if (now % 30 != 0) {
      call.status_latch = false;
    }

    std::string caller_key;
    bool caller_sent = false;
    if (!kit.session.local_session) {
      if (kit.os.line().carrier_lost()) carrier_lost_handling(kit);
      check_carrier_notice(kit);
      const int c = kit.os.line().read_char();
      caller_sent = c != 0;
      caller_key = std::string(1, static_cast<char>(c));
      if (kit.config.fossil && c == '*') caller_key.clear();
      if (!caller_key.empty()) decode_key(kit, caller_key);
    }
    if (kit.session.local_session) check_carrier_notice(kit);
    const std::string local_key = kit.os.local_read_key();

    if (caller_key == bs || local_key == bs) {
      backspace(kit, call);
    } else if (caller_key == cr || local_key == cr) {
      normal_end(kit, call);
      return;
    } else if ((caller_key > code_31 || local_key > code_31) && !(caller_key > code_127 || local_key > code_127)) {
      kit.watch.last_activity = seconds_now(kit);
      const size_t length = line.size() + call.wrapped_length;
      const bool full = (limited && length == max_length && !options.auto_return) || length >= max_reply_length;
      if (full) {
        output(kit, "", {.beep = true});
      } else {
        // A function key pressed in the same pass is no character: the caller's character is taken.
        const std::string& taken = local_key > code_31 ? local_key : caller_key;
        if (options.echo) {
          kit.screen.markup_suppressed = true;
          output(kit, taken, {.fore = options.echo_fore, .back = options.echo_back});
          kit.screen.markup_suppressed = false;
        }
        line += taken;
        if (kit.screen.cursor_col >= 80) {
          // A twenty-first wrap would be needed: the reply ends here, as Enter would end it.
          if (call.wrapped.size() == max_wrapped_lines && line.rfind(' ') != std::string::npos) {
            normal_end(kit, call);
            return;
          }
          word_wrap(kit, call, options);
        }
        if (limited && options.auto_return && line.size() + call.wrapped_length >= max_length) {
          normal_end(kit, call);
          return;
        }
      }
    }

    if (!local_key.empty()) {
      kit.watch.last_activity = seconds_now(kit);
      decode_key(kit, local_key);
      if (serve_sysop_key(kit)) return;
    }

    // In 64 bits, so that the most negative limit has an absolute value as well.
    if (options.time_limit != 0 && seconds_now(kit) - call.start_time > std::abs(int64_t{options.time_limit})) {
      line = "-1";
      return;
    }

    // Nothing arrived in this pass: sleep until input comes or the next second of the clock begins.
    if (!caller_sent && local_key.empty()) kit.os.wait_for_input(1000 - kit.os.now().millisecond);
  }
}

}  // namespace velmor
