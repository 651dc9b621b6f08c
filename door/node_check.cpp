#include "door/node_check.h"

#include <functional>
#include <vector>

#include "door/door.h"
#include "kit/dropfiles/drop_file_formats.h"
#include "kit/session/line_open.h"
#include "kit/session/startup.h"
#include "kit/session/terminal_detection.h"
#include "kit/text/string_functions.h"
#include "list_index/loaded_index.h"
#include "platform/file_rights.h"
#include "platform/files.h"
#include "platform/serial_device.h"
#include "platform/terminal_check.h"
#include "pure/error_table.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

constexpr int16_t at_list_file = 130;  // where the list viewer reports a list file it cannot open

struct Findings {
  std::ostream& out;
  int problems = 0;
  bool drop_file_awaited = false;  // the drop file is not there yet, which is all a node has before its first call

  void ok(const std::string& what) { out << "ok       " << what << '\n'; }
  void note(const std::string& what) { out << "note     " << what << '\n'; }
  void problem(const std::string& what) {
    out << "problem  " << what << '\n';
    ++problems;
  }
};

std::string failure_text(const RunTimeFailure& f) {
  return error_text(f.number) + " (error " + std::to_string(f.number) + " at " + std::to_string(f.location) + ")";
}

// "PATH is owned by ..., mode ... and the door runs as USER": what a refusal to read or write it
// comes down to.
std::string rights_and_user(const std::string& path) {
  return path + " is " + file_rights_text(path) + " and the door runs as " + door_user_text();
}

// Who makes a file that start-up reads, and so who mends it.
enum class MadeBy { bbs, sysop, velidx };

// A file one step of start-up reads: as the sysop names it, and where it is on this machine
// (relative to the door directory, or absolute).
struct StepFile {
  std::string what;
  std::string path;
  MadeBy made_by = MadeBy::bbs;
};

// What the sysop does about a failure on the step's file, from its error number; "" when the number
// says nothing of the file.
std::string way_out(const StepFile& file, int16_t number) {
  const MadeBy by = file.made_by;
  const std::string path = file.path.starts_with('/') ? file.path : current_folder() + "/" + file.path;
  switch (number) {
    case error_number::file_not_found:
      return path + " is not there: " +
             (by == MadeBy::bbs     ? "the BBS or you must put it there"
              : by == MadeBy::sysop ? "write it there, or name the file that is there"
                                    : "run velidx");
    case error_number::permission_denied: return rights_and_user(path) + ", who may not read it: let that user read it";
    case error_number::path_file_access:
      return path + " is no plain file but a folder, FIFO or device: remove it" +
             (by == MadeBy::bbs     ? " and let the BBS or you put the file there"
              : by == MadeBy::sysop ? " and write the file there"
                                    : " and run velidx");
    case error_number::illegal_function_call:
    case error_number::overflow:
    case error_number::input_past_end:
    case error_number::bad_record_number:
      return path + " is damaged or too short: " +
             (by == MadeBy::bbs     ? "have the BBS write it again, or mend it"
              : by == MadeBy::sysop ? "mend it"
                                    : "run velidx again");
    default: return "";
  }
}

// Runs one step of start-up; a failure or an early end is the problem named by the file's `what`,
// with the way out where the error number gives one.
bool step(Findings& found, const StepFile& file, const std::function<void()>& run) {
  try {
    run();
    return true;
  } catch (const RunTimeFailure& f) {
    const std::string way = way_out(file, f.number);
    found.problem(file.what + ": " + failure_text(f) + (way.empty() ? "" : ": " + way));
  } catch (const ProgramExit&) {
    found.problem(file.what + ": the door would end here without serving");
  }
  return false;
}

// A DOS path whose drive has no VELMOR_DRIVE_X: the drive is then dropped and the path starts at /.
std::string unmapped_drive(Kit& kit, const std::string& dos_path) {
  const std::string variable = drive_variable(dos_path);
  if (variable.empty() || kit.os.env(variable)) return "";
  const char letter = variable.back();
  return ", since " + variable + " is not set and " + letter + ":\\ is then /: set " + variable +
         " to the folder that is the BBS's drive " + letter;
}

// A file the reader would open, which must be there already: a reader that opens a missing record
// file makes it, and the check writes nothing.
bool present(Findings& found, Kit& kit, const std::string& what, const std::string& dos_path) {
  const std::string host = host_path_of(kit, dos_path);
  if (file_exists(host)) return true;
  const std::string drive = unmapped_drive(kit, dos_path);
  if (name_exists(host))
    found.problem(what + " " + dos_path + " (" + host + ") is no plain file but a folder, FIFO or device: remove it");
  else
    found.problem(what + " " + dos_path + " (" + host + ") is not there" +
                  (drive.empty() ? ": mend the path, or let the BBS write the file there" : drive));
  return false;
}

// The folder of the lists as the sysop types it, without the backslash the door adds.
std::string typed_folder(const Door& door) {
  std::string folder = door.data_path;
  if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The formats' names, as the door's table lists them.
std::string format_names() {
  std::string names;
  for (const DropFileFormat& f : drop_file_formats()) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

// More minutes left than a day has: no BBS gives a caller that, but seconds in a minutes line do.
constexpr int minutes_in_a_day = 1440;

// Where a caller who is not at the board would be served without /FD.
std::string line_words(const Kit& kit) {
  const LineSettings line = caller_line_settings(kit);
  if (!is_handed_over(line.kind)) return ", on serial port " + std::to_string(line.port);
  return std::string(line.kind == LineKind::telnet_socket ? ", on the telnet socket" : ", on the serial device") +
         " that the BBS hands over as descriptor " + std::to_string(line.handle);
}

// Where the caller would be served without /FD must be a line the door can open; the device is
// looked at, never opened.
void check_caller_line(Findings& found, Kit& kit) {
  const LineSettings line = caller_line_settings(kit);
  if (is_handed_over(line.kind)) {
    if (line.handle < 0)
      found.problem("DOOR32.SYS line 2 names descriptor " + std::to_string(line.handle) +
                    ", which hands no line over: start the door with /FD");
    return;
  }
  const auto env = [&kit](std::string_view name) { return kit.os.env(name); };
  const std::string port = std::to_string(line.port);
  if (const std::string why = serial_device_problem(line.port, env); !why.empty())
    found.problem("serial port " + port + ": " + why + ": start the door with /FD where the BBS hands it the caller, " +
                  "or name the caller's device in VELMOR_COM" + port);
  else
    found.ok("serial port " + port + " is " + serial_device_path(line.port, env) + ", which the door may open");
}

// The drop file is missing before a node's first call, since the BBS writes it at each call; any
// other trouble with its name is a problem.
bool drop_file_present(Findings& found, Kit& kit, const std::string& path) {
  const std::string host = host_path_of(kit, path);
  if (file_exists(host) || name_exists(host) || !unmapped_drive(kit, path).empty())
    return present(found, kit, "the drop file", path);
  found.drop_file_awaited = true;
  found.note("the drop file " + path + " (" + host + ") is not there yet, as before the node's first call: the BBS " +
             "writes it at each call (if it writes it elsewhere, mend line 1 or pass its path on the command line)");
  return false;
}

void check_drop_file(Findings& found, Kit& kit, bool standard_handles) {
  const std::string& path = kit.session.drop_file_path;
  const DropFileFormat* format = drop_file_format_named(path);
  if (format == nullptr) {
    found.problem("the drop file " + path + " is of no kind the door reads (" + format_names() + ")");
    return;
  }
  if (!drop_file_present(found, kit, path)) return;
  const FilesBesideCheck beside{
      .present = [&](const std::string& what, const std::string& file) { return present(found, kit, what, file); },
      .read =
          [&](const std::string& what, const std::string& file, const std::function<void()>& read) {
            return step(found, {.what = what, .path = host_path_of(kit, file)}, read);
          }};
  if (format->check_beside != nullptr && !format->check_beside(kit, *format, beside)) return;
  const std::string host = host_path_of(kit, path);
  const StepFile drop_file{.what = "reading the drop file " + path, .path = host};
  if (!step(found, drop_file, [&] { read_drop_file(kit); })) return;
  const SessionRecord& r = kit.session;
  found.ok("the drop file " + path + " names " + r.user_name + ", security level " + std::to_string(r.security_level) +
           ", " + std::to_string(r.minutes_left_at_start) + " minutes left" +
           (standard_handles             ? ", served on the standard handles"
            : r.connect_speed == "LOCAL" ? ", at the board itself"
                                         : line_words(kit)));
  if (r.minutes_left_at_start > minutes_in_a_day)
    found.problem(
        "the drop file gives more than a day left, the sign of seconds in its line for minutes (WWIV's "
        "door32.sys has them): the caller would get sixty times the time; name the BBS's DOOR.SYS");
  if (!standard_handles && r.connect_speed != "LOCAL") check_caller_line(found, kit);
  if (format->write == nullptr)
    found.ok("the drop file is only read, never written back");
  else if (may_write_file(host))
    found.ok("the drop file can be written back");
  else
    found.problem("the drop file cannot be written back: " + rights_and_user(host) +
                  ", so run door and BBS as one user or let that user write it (else every visit ends in error 70 at " +
                  std::to_string(format->write_location) + ")");
}

void check_lists(Findings& found, Kit& kit, const std::vector<std::string>& lines, const std::string& config_name) {
  Door door;
  kit.config.file = configuration_after_kit_lines(kit, lines);
  const StepFile configuration{.what = "configuration line 6, the folder of the lists",
                               .path = host_path_of(kit, config_name),
                               .made_by = MadeBy::sysop};
  if (!step(found, configuration, [&] { read_door_configuration(kit, door); })) return;
  const std::string folder = typed_folder(door);
  const std::string host = host_path_of(kit, folder);
  const std::string here = current_folder();
  const std::string velidx = "cd " + quoted(here) + " && velidx " + quoted(folder);
  if (!folder_exists(host)) {
    const std::string drive = unmapped_drive(kit, folder);
    found.problem("the folder of the lists " + folder + " (" + host + ") is not there" +
                  (drive.empty() ? ": mend configuration line 6, or make the folder and put the lists in it" : drive));
    return;
  }
  if (!may_read_folder(host)) {
    found.problem("the folder of the lists " + rights_and_user(host) +
                  ", who may not read it: let that user read the folder and its files");
    return;
  }
  if (!file_exists(list_index_name)) {
    found.problem(std::string(list_index_name) + " is not in the door directory " + here + ": run " + velidx);
    return;
  }
  const StepFile index{.what = list_index_name, .path = list_index_name, .made_by = MadeBy::velidx};
  if (!step(found, index, [&] { door.index = load_list_index(list_index_name); })) return;
  const int entries = door.index.entry_count;
  if (entries == 0) {
    found.problem(std::string(list_index_name) +
                  " holds no lists, so callers would get an empty menu: put list files in " + host + " and run " +
                  velidx);
    return;
  }
  int missing = 0;
  for (int k = 1; k <= entries; ++k) {
    std::string name(entry_name(door.index, static_cast<size_t>(k)));
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string list = list_file_path(kit, door, name);
    try {
      at_location(at_list_file, [&] { return read_file_start(list, 1); });
    } catch (const RunTimeFailure& f) {
      ++missing;
      found.problem("menu entry " + std::to_string(k) + ", " + name + ": " + list + ": " + failure_text(f) +
                    (f.number == error_number::file_not_found ? ": put the file back, or run " + velidx + " again"
                                                              : ": let the door's user read it"));
    }
  }
  if (missing == 0)
    found.ok(std::string(list_index_name) + " holds " + std::to_string(entries) + " lists, every one readable in " +
             folder);
}

void check_own_files(Findings& found) {
  for (const char* title : {"velmor", "velmorg"}) {
    if (file_exists(title))
      found.ok(std::string("the title screen ") + title + " is there");
    else
      found.note(std::string("the title screen ") + title + " is not there: callers get only its lines of text");
  }
  const std::string here = current_folder();
  if (!may_write_folder(here))
    found.problem("the door directory " + rights_and_user(here) +
                  ", who may not make files there (TAMBLN.ERR, the watch socket): let that user write it");
  else if (may_write_file("TAMBLN.ERR"))
    found.ok("TAMBLN.ERR can be written");
  else
    found.note("TAMBLN.ERR cannot be written: failures go to the system log only");
}

// The door opens its own files in the directory it is started in: a check run elsewhere, with the
// configuration file named by a path, would look at another directory's index and title screens.
void check_door_directory(Findings& found, Kit& kit, const std::string& config_name) {
  const std::string folder = folder_holding(host_path_of(kit, config_name));
  const std::string here = current_folder();
  if (!folder.empty() && folder != here)
    found.problem("the configuration file is in " + folder + ", not in this directory " + here +
                  ": run the check in the door directory the BBS starts the door in (cd " + quoted(folder) + ")");
}

void check_local_screen(Findings& found, bool standard_handles) {
  if (standard_handles) {
    found.ok("with /FD the caller is on the standard handles and the door needs no terminal of its own");
    return;
  }
  // main gives the check a headless platform even without /FD, so the terminal has to be asked
  // about separately. An empty answer means that nothing stands in the way.
  const std::string why = local_screen_problem();
  if (why.empty())
    found.ok("this terminal can show the local screen");
  else
    found.problem("this terminal cannot show the local screen: " + why);
}

// The word for the caller's character set, as VELMOR_CHARSET leaves it to the door.
void check_charset(Findings& found, Kit& kit) {
  const std::optional<std::string> value = kit.os.env("VELMOR_CHARSET");
  switch (charset_choice(value)) {
    case CharsetChoice::automatic:
      found.ok("characters auto: UTF-8 for a caller whose terminal shows it, else CP437 (VELMOR_CHARSET)");
      break;
    case CharsetChoice::cp437: found.ok("characters cp437 for every caller (VELMOR_CHARSET)"); break;
    case CharsetChoice::utf8: found.ok("characters utf8 for every caller (VELMOR_CHARSET)"); break;
    case CharsetChoice::not_understood:
      found.note("VELMOR_CHARSET=" + value.value_or("") + " is none of auto, cp437, utf8: characters auto");
      break;
  }
}

}  // namespace

bool check_node(Kit& kit, const NodeCheckOptions& options, std::ostream& out) {
  Findings found{out};
  std::vector<std::string> lines;
  const StepFile configuration{.what = "the configuration file " + options.config_name,
                               .path = host_path_of(kit, options.config_name),
                               .made_by = MadeBy::sysop};
  if (!step(found, configuration, [&] { lines = configuration_lines(kit, options.config_name); })) return false;
  if (!options.drop_file.empty()) lines[0] = options.drop_file;  // as the door takes it from the command line
  take_kit_lines(kit, lines);
  kit.config.file = configuration_after_kit_lines(kit, lines);  // GTUSER.BBS's reader takes lines 5 and 6
  found.ok("the configuration file " + options.config_name + ": the board " + kit.config.board_name + ", sysop " +
           kit.config.sysop_name);
  check_door_directory(found, kit, options.config_name);
  check_drop_file(found, kit, options.standard_handles);
  check_lists(found, kit, lines, options.config_name);
  check_own_files(found);
  check_local_screen(found, options.standard_handles);
  check_charset(found, kit);
  if (found.problems == 0 && found.drop_file_awaited)
    out << "Ready once the BBS writes the drop file: nothing else stands in a caller's way.\n";
  else if (found.problems == 0)
    out << "Ready: a caller can be served.\n";
  else
    out << "Not ready: " << found.problems << (found.problems == 1 ? " problem" : " problems") << " to mend.\n";
  return found.problems == 0;
}

}  // namespace velmor
