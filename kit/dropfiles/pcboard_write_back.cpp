/*
 * Moves session fields back into PCBoard's fixed-position binary records and stores them on disk.
 * Each record is prepared in the session's own raw copy, then written by record number at a host
 * path resolved from a DOS path. Both row writers finish the USERS record before touching
 * PCBOARD.SYS, so a failure there leaves the later files unwritten.
 */
#include "kit/dropfiles/pcboard_write_back.h"

#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/pcboard_records.h"
#include "kit/text/string_functions.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

// PCBOARD.SYS with its fields put, as record 1 of the file at the DOS path.
void write_pcboard_sys_record(Kit& kit, const std::string& dos_path, int16_t location) {
  SessionRecord& s = kit.session;
  // The kind matters because sessions read from PCBOARD.SYS and from USERS.SYS both come through
  // here.
  put_pcboard_sys_fields(s, s.drop_file_kind);
  at_location(location, [&] { write_record(host_path_of(kit, dos_path), 1, s.pcboard_sys_record); });
}

}  // namespace

void write_users_record(Kit& kit) {
  SessionRecord& s = kit.session;
  put_users_fields(s, drop_location::users_file_write);
  at_location(drop_location::users_file_write, [&] {
    const std::string host = host_path_of(kit, trim_blanks(s.users_file_path));  // as the reader found it
    write_record(host, s.user_record_number, s.users_record);
  });
}

void write_pcboard_sys(Kit& kit, const DropFileFormat& format) {
  write_users_record(kit);
  write_pcboard_sys_record(kit, kit.session.drop_file_path, format.write_location);
}

void write_users_sys(Kit& kit, const DropFileFormat& format) {
  SessionRecord& s = kit.session;
  put_users_sys_fields(s, kit.os.now(), format.write_location);  // its checks come before any write
  write_users_record(kit);
  // The row's location belongs to USERS.SYS, so PCBOARD.SYS gets its own fixed one.
  write_pcboard_sys_record(kit, pcboard_sys_beside_users_sys(s.drop_file_path), drop_location::pcboard_sys_write);
  at_location(format.write_location, [&] { write_record(host_path_of(kit, s.drop_file_path), 1, s.users_sys_record); });
}

}  // namespace velmor
