#include "kit/session/startup.h"

#include <algorithm>
#include <optional>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/dropfiles/session_time.h"
#include "kit/screen/attributes.h"
#include "kit/screen/pc_services.h"
#include "kit/screen/status_lines.h"
#include "kit/session/command_words.h"
#include "kit/session/line_open.h"
#include "kit/session/session_end.h"
#include "kit/session/time_watch.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/tick_delay.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// The command tail as DOS gives it: up to the first CR or NUL, leading blanks removed, upper case.
std::string command_tail(std::string_view raw) {
  std::string line(raw.substr(0, raw.find_first_of(std::string_view("\r\0", 2))));
  line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
  return upper_case(line);
}

void local_line(Kit& kit, std::string_view text) { screen_write(kit.os.screen(), std::string(text) + crlf_string); }

void refuse_old_dos(Kit& kit) {
  if (dos_version(kit).major >= 3) return;
  kit.os.local_beep();
  screen_clear(kit.os.screen());
  local_line(kit, "");
  local_line(kit, "This program requires the use of DOS 3.x and above!!");
  kit.os.local_beep();
  local_screen_pause(kit.os, 3);
  session_end(kit, SessionEndReason::dos_too_old);
}

[[noreturn]] void missing_configuration(Kit& kit) {
  kit.os.log_for_sysop("no configuration file named on the command line: not serving");
  error_banner(kit);
  screen_put_text(kit.os.screen(), 20, 20, "No Configuration file has been specified!", attribute(white, black));
  local_screen_pause(kit.os, 3);
  throw ProgramExit{exit_failed};
}

[[noreturn]] void configuration_error(Kit& kit) {
  kit.os.log_for_sysop("configuration line 1, " + kit.session.drop_file_path +
                       ", names no drop file the door reads: not serving");
  kit.os.local_beep();
  local_line(kit, "");
  local_line(kit, "Configuration error!  You must specify the path to one of the following:");
  local_line(kit, "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,");
  local_line(kit, "DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS, or TRIBBS.SYS.");
  local_screen_pause(kit.os, 3);
  throw ProgramExit{exit_failed};
}

// In a sysop's session (LOCAL, or a drop file that says the caller is at the board) the sysop is the
// caller: without a whole local screen nobody could see or type, and the door would only sit until
// the inactivity limit.
void refuse_sysops_session_without_a_screen(Kit& kit, std::string_view session) {
  const std::string why = kit.os.screen_problem();
  if (why.empty()) return;
  kit.os.log_for_sysop(
      std::string(session) + " needs the local screen, which is off (" + why +
      "): start it from an 80 x 25 terminal with TERM set, or with /FD where the BBS hands it the caller: not serving");
  throw ProgramExit{exit_failed};
}

void read_command_line(Kit& kit, std::string_view raw) {
  KitConfig& c = kit.config;
  c.command_line = command_tail(raw);
  const std::string& line = c.command_line;
  if (contains(line, "/") || contains(line, "*")) {
    if (contains(line, "%IRQ%")) {
      c.irq_override = int16_value(kit.os.env("IRQ").value_or(""), configuration_location);
    } else {
      const size_t slash = line.find('/');
      const size_t from = slash == std::string::npos ? 0 : slash + 1;
      c.irq_override = int16_value(line.substr(std::min(from, line.size()), 2), configuration_location);
    }
  }
  c.fossil = has_command_word(line, "/FD");
  c.local_start = has_command_word(line, "LOCAL");
}

}  // namespace

std::vector<std::string> configuration_lines(Kit& kit, const std::string& name) {
  return at_location(configuration_location, [&] {
    const std::string path = host_path_of(kit, name);
    std::vector<std::string> lines = split_lines(read_file(path));
    if (lines.size() < kit_configuration_lines)
      throw RunTimeFailure{error_number::input_past_end, configuration_location};
    return lines;
  });
}

void take_kit_lines(Kit& kit, const std::vector<std::string>& lines) {
  KitConfig& c = kit.config;
  // Kept as configured: a node folder may hold a stale twin of the drop file in capitals.
  kit.session.drop_file_path = replace_environment_markers(kit, trim_blanks(lines[0]));
  c.board_name = trim_blanks(lines[1]);
  c.sysop_first_name = trim_blanks(lines[2]);
  c.sysop_last_name = trim_blanks(lines[3]);
  c.sysop_name = c.sysop_first_name + " " + c.sysop_last_name;
}

ConfigFile configuration_after_kit_lines(Kit& kit, std::vector<std::string> lines) {
  // The path with its markers replaced names the format: %SBBSNODE%/GTUSER.BBS takes six lines.
  const DropFileFormat* format =
      lines.empty() ? nullptr : drop_file_format_named(replace_environment_markers(kit, trim_blanks(lines[0])));
  const size_t kit_lines = std::min(lines.size(), format != nullptr ? format->kit_lines : kit_configuration_lines);
  return ConfigFile{true, std::move(lines), kit_lines};
}

void read_drop_file(Kit& kit) {
  const DropFileFormat* format = drop_file_format_named(kit.session.drop_file_path);
  if (format == nullptr) configuration_error(kit);
  read_drop_file_as(kit, *format);
}

namespace {

void local_setup(Kit& kit) {
  SessionRecord& r = kit.session;
  const LocalTime now = kit.os.now();
  r.user_name = "SysOp";
  r.first_name = "SysOp";
  r.minutes_left_at_start = 999;
  r.times_on = 1;
  kit.config.board_name = "Local";
  r.com_port = 1;
  r.local_session = true;
  r.node_number = 1;
  r.local_display = true;
  r.login_time_text = time_of_day_text(now);
  r.login_minute = minute_of_day(now);
  const std::string date = date_text(now);  // MM-DD-YYYY
  r.last_date_on = date.substr(0, 2) + date.substr(3, 2) + date.substr(8, 2);
  r.connect_speed = "LOCAL";
  r.locked_speed = "LOCAL";
  r.ansi_flag = true;
  r.colour_flag = true;
}

// A local start still takes the door's own lines from the configuration file the BBS uses, when
// the command line names one that exists: the kit's lines are passed over, no drop file is read.
void open_configuration_for_local_start(Kit& kit, const std::string& name) {
  const std::string path = host_path_of(kit, trim_blanks(name));
  if (trim_blanks(name).empty() || !file_exists(path)) return;
  kit.config.file = configuration_after_kit_lines(kit, configuration_lines(kit, trim_blanks(name)));
}

constexpr std::pair<std::string_view, std::string_view> dos_markers[] = {
    {"%PCBDRIVE%", "PCBDRIVE"}, {"%PCBDIR%", "PCBDIR"}, {"%PCBNODE%", "PCBNODE"}, {"%WCNODEID%", "WCNODEID"}};

// A name of another variable than the four DOS markers, which are replaced once each.
bool is_other_variable_name(std::string_view name) {
  for (const auto& [marker, variable] : dos_markers)
    if (name == variable) return false;
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Any "%NAME%" left, left to right; one whose variable is not set stays as written, so that the
// path in an error names what was missing.
std::string replace_other_markers(Kit& kit, const std::string& path) {
  std::string out;
  size_t from = 0;
  for (size_t open; (open = path.find('%', from)) != std::string::npos;) {
    const size_t close = path.find('%', open + 1);
    if (close == std::string::npos) break;
    const std::string name = upper_case(std::string_view(path).substr(open + 1, close - open - 1));  // any case
    const std::optional<std::string> value = is_other_variable_name(name) ? kit.os.env(name) : std::nullopt;
    if (!value) {
      out.append(path, from, close - from);
      from = close;
      continue;
    }
    out.append(path, from, open - from);
    out += *value;
    from = close + 1;
  }
  return out + path.substr(from);
}

}  // namespace

std::string replace_environment_markers(Kit& kit, std::string path) {
  for (const auto& [marker, variable] : dos_markers) {
    const size_t at = upper_case(path).find(marker);  // markers in any case
    if (at != std::string::npos) path.replace(at, marker.size(), kit.os.env(variable).value_or(""));
  }
  return replace_other_markers(kit, path);
}

void kit_startup(Kit& kit, std::string_view raw_command_line) {
  kit.watch.after_send = check_carrier_notice;
  refuse_old_dos(kit);
  kit.session.time_adjustment = 0;
  const LocalTime now = kit.os.now();
  kit.session.door_start_minute = minute_of_day(now);
  kit.watch.last_activity = seconds_since_midnight(now);
  kit.screen.cursor_row = 1;
  kit.screen.cursor_col = 1;
  read_command_line(kit, raw_command_line);
  const std::string& line = kit.config.command_line;
  const std::string config_name = line.substr(0, line.find(' '));

  if (kit.config.local_start) {
    refuse_sysops_session_without_a_screen(kit, "a LOCAL session");
    local_setup(kit);
    open_configuration_for_local_start(kit, config_name);
  } else {
    if (trim_blanks(config_name).empty()) missing_configuration(kit);
    std::vector<std::string> lines = configuration_lines(kit, trim_blanks(config_name));
    // A drop file named on the command line stands for line 1, so one file serves every node.
    if (const std::string drop_file = drop_file_word(raw_command_line); !drop_file.empty()) lines[0] = drop_file;
    take_kit_lines(kit, lines);
    kit.config.file = configuration_after_kit_lines(kit, std::move(lines));
    read_drop_file(kit);
  }

  SessionRecord& r = kit.session;
  if (r.first_name.empty() && contains(r.user_name, " ")) r.first_name = r.user_name.substr(0, r.user_name.find(' '));
  // With /FD the caller is on the standard handles, whatever port or comm type the drop file names
  // (Linux BBS packages write COM0:, Local or comm type 0 there); only the command line's LOCAL is a
  // sysop's session.
  const bool standard_handles = kit.config.fossil && !kit.config.local_start;
  r.local_session = r.connect_speed == "LOCAL" && !standard_handles;
  if (r.local_session && !kit.config.local_start)
    refuse_sysops_session_without_a_screen(kit, "a drop file that puts the caller at the board (COM0, Local)");
  set_local_display(kit, r.local_display);
  status_refresh(kit);
  const ScreenModel& s = kit.os.screen();
  kit.screen.cursor_row = static_cast<int16_t>(s.row);
  kit.screen.cursor_col = static_cast<int16_t>(s.col);
  if (!r.local_session) {
    open_caller_line(kit);  // a handed-over descriptor that is not there fails here: no caller is served
    kit.watch.carrier_notice_on = true;
  }
  kit.config.serving = true;
  // Once the line is open, since a line that is the door's own terminal leaves the door headless.
  kit.os.offer_screen(r.node_number);
}

}  // namespace velmor
