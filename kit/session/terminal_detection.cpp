#include "kit/session/terminal_detection.h"

#include <algorithm>

#include "kit/screen/caller_stream.h"
#include "kit/session/time_watch.h"
#include "kit/text/string_functions.h"
#include "platform/tick_delay.h"

namespace velmor {
namespace {

// Seconds of delay that one try waits at most for its answer.
constexpr int16_t try_seconds = 2;

// The probe's letter, a with diaeresis: two bytes in UTF-8, each a glyph in CP437 (so a terminal or
// a host that takes the bytes as CP437 moves two columns), and one column wide in every UTF-8
// terminal, also those that draw the ambiguous East Asian widths wide.
const std::string probe_letter = "\xC3\xA4";
constexpr int probe_cells_at_most = 2;

// A cursor report ESC "[" row ";" column "R" as its characters come.
struct ReportReading {
  enum class At : uint8_t { nothing, esc, row, column } at = At::nothing;
  int row = 0;
  int column = 0;
};

// The place of the last whole report.
struct CursorPlace {
  int row = 0;
  int column = 0;
};

// What has come back of the answers ESC "[" rows ";" columns "R" so far.
struct AnswerWatch {
  bool bracket_seen = false;  // the result: a "[" counts, whatever stands around it
  bool in_answer = false;     // a "[" came, and the "R" that ends its answer not yet
  int complete = 0;           // answers received up to their "R"
  ReportReading reading;
  std::optional<CursorPlace> report;  // the last whole cursor report
};

void read_report(AnswerWatch& watch, int c) {
  using At = ReportReading::At;
  ReportReading& r = watch.reading;
  const bool digit = c >= '0' && c <= '9';
  if (c == '\x1b') {
    r = {At::esc};
  } else if (r.at == At::esc && c == '[') {
    r.at = At::row;
  } else if ((r.at == At::row || r.at == At::column) && digit) {
    int& n = r.at == At::row ? r.row : r.column;
    n = std::min(n * 10 + (c - '0'), 9999);
  } else if (r.at == At::row && c == ';') {
    r.at = At::column;
  } else if (r.at == At::column && c == 'R' && r.row > 0 && r.column > 0) {
    watch.report = CursorPlace{r.row, r.column};
    r = {};
  } else {
    r = {};
  }
}

void take(AnswerWatch& watch, int c) {
  read_report(watch, c);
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

// The cursor-position requests; the terminal's last whole report, if it gave one.
std::optional<CursorPlace> ansi_query(Kit& kit) {
  AnswerWatch watch;
  for (int asked = 1; asked <= 2; ++asked) {
    kit.os.line().purge_input();
    send_to_caller(kit, esc_string + "[6n");
    listen(kit, watch, asked);
    if (watch.bracket_seen) {
      kit.session.ansi_flag = true;
      kit.os.line().purge_input();
      return watch.report;
    }
    check_carrier_notice(kit);
  }
  return std::nullopt;
}

// Where the probe's letter leaves the cursor tells how the terminal showed its two bytes.
Charset probed_charset(Kit& kit, CursorPlace before) {
  send_to_caller(kit, "\r" + probe_letter + esc_string + "[6n");
  AnswerWatch watch;
  listen(kit, watch, 1);
  check_carrier_notice(kit);
  send_to_caller(kit, "\r" + std::string(probe_cells_at_most, ' ') + esc_string + "[" + std::to_string(before.row) +
                          ";" + std::to_string(before.column) + "f");
  kit.os.line().purge_input();
  return watch.report && watch.report->column == 2 ? Charset::utf8 : Charset::cp437;
}

}  // namespace

CharsetChoice charset_choice(const std::optional<std::string>& value) {
  const std::string word = value ? upper_case(trim_blanks(*value)) : "";
  if (word.empty() || word == "AUTO") return CharsetChoice::automatic;
  if (word == "CP437") return CharsetChoice::cp437;
  if (word == "UTF8") return CharsetChoice::utf8;
  return CharsetChoice::not_understood;
}

void terminal_detection(Kit& kit) {
  if (kit.session.local_session) {
    kit.session.ansi_flag = true;
    return;
  }
  const std::optional<CursorPlace> report = ansi_query(kit);
  switch (charset_choice(kit.os.env("VELMOR_CHARSET"))) {
    case CharsetChoice::cp437: kit.stream.charset = Charset::cp437; return;
    case CharsetChoice::utf8: kit.stream.charset = Charset::utf8; return;
    case CharsetChoice::automatic:
    case CharsetChoice::not_understood: kit.stream.charset = report ? probed_charset(kit, *report) : Charset::cp437;
  }
}

}  // namespace velmor
