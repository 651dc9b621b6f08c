/*
 * Reads PCBoard's set of files into the session: the PCBOARD.SYS record, then PCBOARD.DAT, which
 * names the USERS file, then the caller's record in that file. When the drop file is USERS.SYS,
 * its own record is taken last. The steps hand values on through kit.session, so their order
 * matters. A PCBOARD.SYS that is too short or names no speed ends the program instead of raising a
 * failure.
 */
#include "kit/dropfiles/drop_file_readers.h"

#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/drop_text.h"
#include "kit/dropfiles/pcboard_records.h"
#include "kit/text/string_functions.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/tick_delay.h"
#include "pure/exit_and_failure.h"
#include "pure/pc_colours.h"

namespace velmor {
namespace {

// The caller's record of PCBoard's USERS file. A number below 1, or one past the end of the file,
// names no record: reading it must not let the write-back grow the file by empty records.
std::string users_record_of(const std::string& host, int64_t number) {
  if (number >= 1) {
    Record r = read_record(host, number, users_field::record_size);
    // A read that brings no bytes falls through to the failure below. The move is spelled out
    // because returning a member of a local would copy it.
    if (r.bytes_read > 0) return std::move(r.bytes);
  }
  // Location 0 does not last: at_location in read_users_record gives the failure location 56.
  throw RunTimeFailure{error_number::bad_record_number, 0};
}

// The session must already hold the record number and the USERS path, so this runs after
// PCBOARD.DAT is taken.
void read_users_record(Kit& kit) {
  SessionRecord& s = kit.session;
  at_location(drop_location::users_file, [&] {
    const std::string host = host_path_of(kit, trim_blanks(s.users_file_path));  // DOS ignores blanks after a name
    take_users_record(s, users_record_of(host, s.user_record_number), s.drop_file_kind);
  });
}

// The PCBOARD.SYS record of either kind, ending the program when the file is shorter than a record.
std::string pcboard_sys_record_or_end(Kit& kit, const std::string& dos_path) {
  const std::string host = host_path_of(kit, dos_path);
  // The length is tested before the read, so that a short file does not go on as a partly filled
  // record.
  if (file_length_creating(host) < static_cast<int64_t>(pcboard_sys_field::record_size)) {
    kit.os.log_for_sysop(dos_path + " is shorter than a PCBOARD.SYS record: not serving");
    kit.os.local_beep();
    screen_write(kit.os.screen(), "Error reading PCBOARD.SYS\r\n");
    tick_delay(kit.os, 4);
    throw ProgramExit{exit_failed};
  }
  return read_record(host, 1, pcboard_sys_field::record_size).bytes;
}

// Takes the PCBOARD.SYS record; a blank connect speed ends the program with no word to the caller.
void take_pcboard_sys_or_end(Kit& kit, const std::string& record) {
  SessionRecord& s = kit.session;
  take_pcboard_sys(s, record, s.drop_file_kind);
  if (!s.connect_speed.empty()) return;
  kit.os.log_for_sysop(s.drop_file_path + " names no connect speed: not serving");
  throw ProgramExit{exit_failed};
}

// The record has more than one size, and its own first bytes tell which. The short form is read
// first; if the size worked out from it differs, the record is read again from its start at that
// size.
void read_users_sys_record(Kit& kit) {
  SessionRecord& s = kit.session;
  const std::string host = host_path_of(kit, s.drop_file_path);
  std::string record = read_record(host, 1, users_sys_field::short_record_size).bytes;
  const size_t size = users_sys_record_size(record);
  if (size != record.size()) record = read_record(host, 1, size).bytes;
  take_users_sys(s, record);
}

}  // namespace

// Returns at once when the file is there; otherwise it shows the message on the local screen and
// raises the failure. The caller passes the location because the check runs outside at_location.
void check_drop_file(Kit& kit, const std::string& dos_path, int16_t location) {
  const std::string host = host_path_of(kit, dos_path);
  if (file_exists(host)) return;
  ScreenModel& screen = kit.os.screen();
  screen_clear(screen);
  kit.os.local_beep();
  screen.attr = attribute(light_red, black);
  screen_move_cursor(screen, 19, 20);
  screen_write(screen, "Error reading System File!!");
  wait_or_local_key(kit.os, 3);
  // A FIFO, folder or device under the name is there, but is no file to read.
  throw RunTimeFailure{name_exists(host) ? error_number::path_file_access : error_number::file_not_found, location};
}

// Each file reports at its own location: 50 for PCBOARD.SYS, 55 for PCBOARD.DAT, 56 for the USERS
// record.
void read_pcboard_sys(Kit& kit, const DropFileFormat& format) {
  SessionRecord& s = kit.session;
  check_drop_file(kit, s.drop_file_path, format.read_location);
  const std::string record =
      at_location(format.read_location, [&] { return pcboard_sys_record_or_end(kit, s.drop_file_path); });
  take_pcboard_sys_or_end(kit, record);
  read_pcboard_dat(kit, format.kind);
  read_users_record(kit);
}

// PCBOARD.SYS and USERS.SYS both report at the row's location, 60. Because USERS.SYS comes last,
// what it sets replaces what the earlier files gave.
void read_users_sys(Kit& kit, const DropFileFormat& format) {
  SessionRecord& s = kit.session;
  const std::string record = at_location(format.read_location, [&] {
    return pcboard_sys_record_or_end(kit, pcboard_sys_beside_users_sys(s.drop_file_path));
  });
  take_pcboard_sys_or_end(kit, record);
  read_pcboard_dat(kit, format.kind);
  read_users_record(kit);
  at_location(format.read_location, [&] { read_users_sys_record(kit); });
}

std::string pcboard_dat_path(Kit& kit, DropKind kind) {
  const SessionRecord& s = kit.session;
  std::string dos_path = kit.os.env("PCBDAT").value_or("");
  // An empty PCBDAT counts as unset. The counts 3 and 9 are the lengths of "SYS" and "USERS.SYS",
  // the endings that give way to the new name: C:\PCB\USERS.SYS leads to C:\PCB\PCBOARD.DAT.
  if (dos_path.empty())
    dos_path = kind == DropKind::pcboard_sys ? path_beside(trim_blanks(s.drop_file_path), 3, "DAT")
                                             : path_beside(s.drop_file_path, 9, "PCBOARD.DAT");
  return dos_path;
}

void read_pcboard_dat(Kit& kit, DropKind kind) {
  SessionRecord& s = kit.session;
  const std::string dos_path = pcboard_dat_path(kit, kind);
  at_location(drop_location::pcboard_dat, [&] {
    take_pcboard_dat(s, split_lines(read_file(host_path_of(kit, dos_path))), drop_location::pcboard_dat);
  });
}

// Stops at the first check that answers no. PCBOARD.DAT must really be read in the second step,
// since that fills in the users_file_path the last step looks for.
bool check_pcboard_files(Kit& kit, const DropFileFormat& format, const FilesBesideCheck& check) {
  const std::string& path = kit.session.drop_file_path;
  if (format.kind == DropKind::users_sys &&
      !check.present("the PCBOARD.SYS beside it,", pcboard_sys_beside_users_sys(path)))
    return false;
  if (!check.read("PCBOARD.DAT", pcboard_dat_path(kit, format.kind), [&] { read_pcboard_dat(kit, format.kind); }))
    return false;
  return check.present("the USERS file that PCBOARD.DAT names,", trim_blanks(kit.session.users_file_path));
}

}  // namespace velmor
