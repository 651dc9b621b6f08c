#include "kit/session/caller_input.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "kit/screen/caller_stream.h"
#include "kit/screen/output.h"
#include "kit/screen/pc_services.h"
#include "kit/screen/status_lines.h"
#include "kit/session/sysop_keys.h"
#include "kit/session/time_watch.h"

namespace velmor {
namespace {

// Twenty wrapped lines and the current one, at 80 columns each, give a reply limit of 21 * 80 =
// 1680 characters.
constexpr size_t max_wrapped_lines = 20;
// However long a caller types without Enter, a reply never holds more than this.
constexpr size_t max_reply_length = (max_wrapped_lines + 1) * 80;

// The state of one call.
struct InputCall {
  std::string line;  // the screen line being typed
  std::vector<std::string> wrapped;
  // Equals the summed sizes of wrapped, so line.size() + wrapped_length is the length of the whole
  // reply.
  size_t wrapped_length = 0;
  int16_t start_col = 1;
  int32_t start_time = 0;
  bool status_latch = false;
};

int32_t seconds_now(Kit& kit) { return seconds_since_midnight(kit.os.now()); }

bool printable(const std::optional<Key>& key) { return key && key->printable(); }
bool upper_half(const std::optional<Key>& key) { return key && key->upper_half(); }

void backspace(Kit& kit, InputCall& call) {
  std::string& line = call.line;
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
  std::string& line = call.line;
  const size_t blank = line.rfind(' ');
  if (blank == std::string::npos) return;
  const size_t p = blank + 1;  // 1-based position of the blank
  const std::string tail = line.substr(p);
  const auto tail_col =
      static_cast<int16_t>(kit.screen.cursor_col + static_cast<int>(p) - static_cast<int>(line.size()));
  // A plain-text caller's terminal is not positioned: it steps back over the word before the blanks.
  if (!kit.session.ansi_flag) send_to_caller(kit, std::string(tail.size(), '\b'));
  output(kit, std::string(tail.size(), ' '),
         {.fore = options.echo_fore, .back = options.echo_back, .col = tail_col, .newline = true});
  output(kit, tail, {.fore = options.echo_fore, .back = options.echo_back});
  call.wrapped.push_back(line.substr(0, p));
  call.wrapped_length += p;
  line = tail;
}

InputReply reply(const InputCall& call, InputEnding ending) {
  std::string text;
  for (const auto& w : call.wrapped) text += w;
  return {text + call.line, ending};
}

InputReply normal_end(Kit& kit, const InputCall& call, const InputOptions& options, InputEnding ending) {
  if (options.new_line_at_end) new_line(kit, 1);
  return reply(call, ending);
}

}  // namespace

void input_flush(Kit& kit, InputSide side) {
  if (side != InputSide::local_keyboard) kit.os.line().purge_input();
  if (side != InputSide::caller_line) kit.os.local_flush_keys();
}

namespace {

InputReply read_reply(Kit& kit, const InputOptions& options) {
  InputCall call;
  std::string& line = call.line;
  kit.os.screen().cursor_visible = true;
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

    std::optional<Key> caller_key;
    bool caller_sent = false;
    if (!kit.session.local_session) {
      if (kit.os.line().carrier_lost()) carrier_lost_handling(kit);
      check_carrier_notice(kit);
      const int c = read_from_caller(kit);
      caller_sent = c != 0;
      if (caller_sent && !(kit.config.fossil && c == '*')) caller_key = Key::character(static_cast<char>(c));
    }
    if (kit.session.local_session) check_carrier_notice(kit);
    const std::optional<Key> local_key = kit.os.local_read_key();
    const auto either_is = [&](Key key) { return caller_key == key || local_key == key; };

    // DEL is the Backspace of most terminals today, and of the host's keyboard: it edits, never types.
    if (either_is(Key::backspace) || either_is(Key::del)) {
      backspace(kit, call);
    } else if (either_is(Key::enter)) {
      return normal_end(kit, call, options, InputEnding::enter);
    } else if ((printable(caller_key) || printable(local_key)) && !upper_half(caller_key) && !upper_half(local_key)) {
      // A character of the upper half on either side spoils the pass: nothing is typed.
      kit.watch.last_activity = seconds_now(kit);
      const size_t length = line.size() + call.wrapped_length;
      const bool full = (limited && length == max_length && !options.auto_return) || length >= max_reply_length;
      if (full) {
        output(kit, "", {.beep = true, .key_echo = true});
      } else {
        // A function key pressed in the same pass is no character: the caller's character is taken.
        const char taken = static_cast<char>(printable(local_key) ? local_key->code : caller_key->code);
        if (options.echo)
          output(kit, std::string(1, taken), {.fore = options.echo_fore, .back = options.echo_back, .key_echo = true});
        line += taken;
        if (kit.screen.cursor_col >= 80) {
          // A twenty-first wrap would be needed: the reply ends here, as Enter would end it.
          if (call.wrapped.size() == max_wrapped_lines && line.rfind(' ') != std::string::npos)
            return normal_end(kit, call, options, InputEnding::wrap_limit);
          word_wrap(kit, call, options);
        }
        if (limited && options.auto_return && line.size() + call.wrapped_length >= max_length)
          return normal_end(kit, call, options, InputEnding::full_length);
      }
    }

    if (local_key) {
      kit.watch.last_activity = seconds_now(kit);
      if (serve_sysop_key(kit, *local_key)) return reply(call, InputEnding::chat_ended);
    }

    // In 64 bits, so that the most negative limit has an absolute value as well.
    if (options.time_limit != 0 && seconds_now(kit) - call.start_time > std::abs(int64_t{options.time_limit}))
      return reply(call, InputEnding::timeout);

    // Nothing arrived in this pass: sleep until input comes or the next second of the clock begins.
    if (!caller_sent && !local_key) kit.os.wait_for_input(1000 - kit.os.now().millisecond);
  }
}

}  // namespace

InputReply caller_input(Kit& kit, const InputOptions& options) {
  InputReply typed = read_reply(kit, options);
  // The colour the echoes left in force ends with the call, as the one echo's did.
  if (kit.screen.caller_echo.colour_in_force) send_to_caller(kit, "");
  return typed;
}

}  // namespace velmor
