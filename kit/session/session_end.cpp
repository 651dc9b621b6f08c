#include "kit/session/session_end.h"

#include <cmath>
#include <exception>
#include <new>
#include <string>

#include "kit/dropfiles/write_back.h"
#include "kit/screen/attributes.h"
#include "kit/screen/big_letters.h"
#include "kit/screen/output.h"
#include "kit/session/line_open.h"
#include "kit/text/string_functions.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/tick_delay.h"
#include "pure/error_table.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

constexpr uint8_t blinking_white_on_red = attribute(white, red, {.blink = true});
constexpr uint8_t white_on_black = attribute(white, black);

// Blanks that centre a line of m characters (at most 78) for a caller without ANSI.
std::string centring_pad(size_t length) {
  // Capping the length at 78 keeps at least one blank in front. Halves round to the even number in
  // the default rounding mode: 39 characters give 20.5 and so 20 blanks, 41 give 19.5 and also 20.
  const double m = static_cast<double>(std::min<size_t>(length, 78));
  return std::string(static_cast<size_t>(std::nearbyint((80 - m) / 2)), ' ');
}

void farewell(Kit& kit) {
  const bool ansi = kit.session.ansi_flag;
  const std::string& title = kit.identity.program_title;
  new_line(kit, 1);
  const std::string thanks = "Thank you for using ";
  const std::string pad1 = ansi ? "" : centring_pad((thanks + title).size());
  output(kit, pad1 + thanks + "^" + title + "^", {.fore = yellow, .newline = true, .centre = ansi, .markup = true});
  new_line(kit, 1);
  const std::string board = trim_blanks(kit.config.board_name);
  const std::string wait = "Please wait while ";
  const std::string pad2 = ansi ? "" : centring_pad((wait + board + " RELOADS.").size());
  output(kit, pad2 + wait + "|" + board + "| reloads.", {.fore = light_cyan, .centre = ansi, .markup = true});
  output(kit, " ", {.newline = true});
}

bool says_farewell(SessionEndReason reason) {
  return reason != SessionEndReason::carrier_lost && reason != SessionEndReason::dos_too_old;
}

// 33 becomes " 33 " and -3 becomes "-3 ": a blank stands where the sign would be. That is why the
// error entry can join it straight to "in Line".
std::string number_as_printed(int n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; }

}  // namespace

void error_banner(Kit& kit) {
  kit.os.screen().hidden = false;  // the sysop sees a failure also with the local display off
  screen_clear(kit.os.screen());
  kit.os.local_beep();
  big_letters(kit, "ERROR!", {.fill = "#", .row = 8, .col = 20, .attr = blinking_white_on_red});
}

void session_end(Kit& kit, SessionEndReason reason) {
  kit.config.file = ConfigFile{};
  if (kit.config.local_start) {
    screen_write(kit.os.screen(), "\r\nReturning you to DOS\r\n");
  } else {
    if (says_farewell(reason)) farewell(kit);
    if (!write_back_drop_file(kit)) {
      error_banner(kit);
      ScreenModel& s = kit.os.screen();
      screen_move_cursor(s, 20, 20);
      s.attr = white_on_black;
      screen_write(s, "Error writing System File!!");
      local_screen_pause(kit.os, 4);
    }
  }
  if (!kit.session.local_session) kit.os.line().close();
  throw ProgramExit{0};
}

void error_routine(Kit& kit, int16_t number, int16_t location) {
  error_banner(kit);
  ScreenModel& s = kit.os.screen();
  screen_move_cursor(s, 20, 20);
  s.attr = attribute(light_red, black, {.blink = true});
  screen_write(s, error_text(number));
  s.attr = white_on_black;
  screen_write(s, "  Aborting.......\r\n");
  wait_or_local_key(kit.os, 2);

  const LocalTime now = kit.os.now();
  const std::string entry = "Tamblin: ERROR # " + number_as_printed(number) + " in Line" + number_as_printed(location) +
                            " ON " + date_text(now) + " AT " + clock_text(now) + crlf_string;
  const std::string advice = line_failure_advice(kit, location);
  const std::string line = entry.substr(0, entry.size() - crlf_string.size()) + " (" + error_text(number) + ")" +
                           (advice.empty() ? "" : ": " + advice);
  const std::string serving = kit.config.serving ? "" : ": not serving";
  // A failure is never silent: the sysop's logs get every line (a host's log too, where standard
  // error goes to it), and the reason TAMBLN.ERR could not take it when it could not.
  try {
    append_to_file(host_path_of(kit, "TAMBLN.ERR"), entry);
    kit.os.log_for_sysop(line + serving);
  } catch (const RunTimeFailure& failure) {
    kit.os.log_for_sysop(line + serving + "; TAMBLN.ERR could not be written (" + error_text(failure.number) + ")");
  }
  kit.os.line().close();  // on Linux the line is released, so the sysop's terminal is not left raw
  throw ProgramExit{kit.config.serving ? 0 : exit_failed};
}

namespace {

// Under /FD a door that refuses to serve has the caller on its standard handles, who would see
// nothing before the BBS takes the line back: one line says why.
void tell_the_caller_of_a_refusal(Kit& kit) {
  if (!kit.config.fossil || kit.config.local_start) return;
  try {
    CallerLine& line = kit.os.line();
    line.open(caller_line_settings(kit));
    line.send("\r\nThis door is not set up yet; the sysop has been told.\r\n");
    kit.os.show_now();
    line.close();
  } catch (const RunTimeFailure&) {
    // no caller's line to tell
  }
}

}  // namespace

int run_with_endings(Kit& kit, const std::function<void()>& body) {
  try {
    try {
      body();
      return 0;
    } catch (const RunTimeFailure& failure) {
      error_routine(kit, failure.number, failure.location);
    } catch (const std::bad_alloc&) {
      error_routine(kit, error_number::out_of_memory, 0);
    } catch (const std::exception&) {
      error_routine(kit, error_number::illegal_function_call, 0);
    }
  } catch (const ProgramExit& end) {
    if (end.code == exit_failed) tell_the_caller_of_a_refusal(kit);
    return end.code;
  } catch (...) {
    // A failure inside the error routine itself: the program still ends in order.
  }
  return 0;
}

}  // namespace velmor
