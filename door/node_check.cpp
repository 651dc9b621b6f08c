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
#include "pure/exit_and_failure.h"
#include "pure/error_table.h"
#include "platform/files.h"
#include "platform/terminal_check.h"

namespace velmor {
namespace {

struct Findings {
  std::ostream& out;
  int problems = 0;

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

// Runs one step of start-up; a failure or an early end is the problem named by `what`.
bool step(Findings& found, const std::string& what, const std::function<void()>& run) {
  try {
    run();
    return true;
  } catch (const RunTimeFailure& f) {
    found.problem(what + ": " + failure_text(f));
  } catch (const ProgramExit&) {
    found.problem(what + ": the door would end here without serving");
  }
  return false;
}

// A file the reader would open, which must be there already: a reader that opens a missing record
// file makes it, and the check writes nothing.
bool present(Findings& found, Kit& kit, const std::string& what, const std::string& dos_path) {
  if (file_exists(host_path_of(kit, dos_path))) return true;
  found.problem(what + " " + dos_path + " (" + host_path_of(kit, dos_path) + ") is not there");
  return false;
}

// The formats' names, as the door's table lists them.
std::string format_names() {
  std::string names;
  for (const DropFileFormat& f : drop_file_formats()) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

// Where a caller who is not at the board would be served without /FD.
std::string line_words(const Kit& kit) {
  const LineSettings line = caller_line_settings(kit);
  if (!is_handed_over(line.kind)) return ", on serial port " + std::to_string(line.port);
  return std::string(line.kind == LineKind::telnet_socket ? ", on the telnet socket" : ", on the serial device") +
         " that the BBS hands over as descriptor " + std::to_string(line.handle);
}

void check_drop_file(Findings& found, Kit& kit, bool standard_handles) {
  const std::string& path = kit.session.drop_file_path;
  const DropFileFormat* format = drop_file_format_named(path);
  if (format == nullptr) {
    found.problem("the drop file " + path + " is of no kind the door reads (" + format_names() + ")");
    return;
  }
  if (!present(found, kit, "the drop file", path)) return;
  const FilesBesideCheck beside{
      .present = [&](const std::string& what, const std::string& file) { return present(found, kit, what, file); },
      .read = [&](const std::string& what, const std::function<void()>& read) { return step(found, what, read); }};
  if (format->check_beside != nullptr && !format->check_beside(kit, *format, beside)) return;
  if (!step(found, "reading the drop file " + path, [&] { read_drop_file(kit); })) return;
  const SessionRecord& r = kit.session;
  found.ok("the drop file " + path + " names " + r.user_name + ", security level " +
           std::to_string(r.security_level) + ", " + std::to_string(r.minutes_left_at_start) + " minutes left" +
           (standard_handles                ? ", served on the standard handles"
            : r.connect_speed == "LOCAL" ? ", at the board itself"
                                         : line_words(kit)));
  if (format->write == nullptr)
    found.ok("the drop file is only read, never written back");
  else if (may_write_file(host_path_of(kit, path)))
    found.ok("the drop file can be written back");
  else
    found.problem("the drop file cannot be written back: every visit would end in error 70 at its write-back");
}

void check_lists(Findings& found, Kit& kit, const std::vector<std::string>& lines) {
  Door door;
  kit.config.file = configuration_after_kit_lines(lines);
  if (!step(found, "configuration line 6, the folder of the lists", [&] { read_door_configuration(kit, door); }))
    return;
  if (!file_exists(list_index_name)) {
    found.problem(std::string(list_index_name) + " is not in this directory: run velidx " + door.data_path + " here");
    return;
  }
  if (!step(found, list_index_name, [&] { door.index = load_list_index(list_index_name); })) return;
  const int entries = door.index.entry_count;
  int missing = 0;
  for (int k = 1; k <= entries; ++k) {
    std::string name(entry_name(door.index, static_cast<size_t>(k)));
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string host = list_file_path(kit, door, name);
    try {
      read_file_start(host, 1);
    } catch (const RunTimeFailure& f) {
      ++missing;
      found.problem("menu entry " + std::to_string(k) + ", " + name + ": " + host + ": " + failure_text(f));
    }
  }
  if (missing == 0)
    found.ok(std::string(list_index_name) + " holds " + std::to_string(entries) + " lists, every one readable in " +
             door.data_path);
}

void check_own_files(Findings& found) {
  for (const char* title : {"velmor", "velmorg"}) {
    if (file_exists(title))
      found.ok(std::string("the title screen ") + title + " is there");
    else
      found.note(std::string("the title screen ") + title + " is not there: callers get only its lines of text");
  }
  if (may_write_file("TAMBLN.ERR"))
    found.ok("TAMBLN.ERR can be written");
  else
    found.note("TAMBLN.ERR cannot be written: failures go to the system log only");
}

void check_local_screen(Findings& found, bool standard_handles) {
  if (standard_handles) {
    found.ok("with /FD the caller is on the standard handles and the door needs no terminal of its own");
    return;
  }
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
  if (!step(found, "the configuration file " + options.config_name,
            [&] { lines = configuration_lines(kit, options.config_name); }))
    return false;
  take_kit_lines(kit, lines);
  kit.config.file = configuration_after_kit_lines(lines);  // GTUSER.BBS's reader takes lines 5 and 6
  found.ok("the configuration file " + options.config_name + ": the board " + kit.config.board_name +
           ", sysop " + kit.config.sysop_name);
  check_drop_file(found, kit, options.standard_handles);
  check_lists(found, kit, lines);
  check_own_files(found);
  check_local_screen(found, options.standard_handles);
  check_charset(found, kit);
  if (found.problems == 0)
    out << "Ready: a caller can be served.\n";
  else
    out << "Not ready: " << found.problems << (found.problems == 1 ? " problem" : " problems") << " to mend.\n";
  return found.problems == 0;
}

}  // namespace velmor
