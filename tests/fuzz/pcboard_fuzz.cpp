// The PCBoard records (PCBOARD.SYS, the caller's USERS record, USERS.SYS) for both kinds: what reads
// is put back into its records; those records read back to the same fields and put back to the same
// bytes. A one-byte field that does not fit may only fail with an overflow at its record's location.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/pcboard_records.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

const LocalTime now{1995, 12, 21, 10, 49, 0, 0};

struct Records {
  std::string pcboard_sys;
  std::string users;
  std::string users_sys;
};

// Reads the records as the reader of the kind does; false when the connect speed is blank, where
// the reader ends the program.
bool read_records(SessionRecord& s, const Records& r, DropKind kind) {
  take_pcboard_sys(s, r.pcboard_sys, kind);
  if (s.connect_speed.empty()) return false;
  take_users_record(s, r.users, kind);
  if (kind == DropKind::users_sys) take_users_sys(s, r.users_sys);
  s.minutes_left = s.minutes_left_at_start;  // no time has passed
  return true;
}

// Puts the fields back as the write-back of the kind does; false on an overflow, the documented
// failure.
bool put_records(SessionRecord& s, DropKind kind) {
  try {
    put_users_fields(s, drop_location::users_file_write);
    put_pcboard_sys_fields(s, kind);
    if (kind == DropKind::users_sys) put_users_sys_fields(s, now, drop_location::users_sys_write);
  } catch (const RunTimeFailure& failure) {
    fuzz::require(failure.number == error_number::overflow && (failure.location == drop_location::users_file_write ||
                                                               failure.location == drop_location::users_sys_write),
                  "a PCBoard write-back fails only with an overflow at the record's location");
    return false;
  }
  return true;
}

Records records_of(const SessionRecord& s) { return {s.pcboard_sys_record, s.users_record, s.users_sys_record}; }

// The language goes back without the blanks around it.
bool same_fields(const SessionRecord& a, const SessionRecord& b) {
  return a.connect_speed == b.connect_speed && a.user_name == b.user_name && a.first_name == b.first_name &&
         a.city == b.city && a.home_phone == b.home_phone && a.data_phone == b.data_phone &&
         a.security_level == b.security_level && a.page_length == b.page_length && a.times_on == b.times_on &&
         a.uploads == b.uploads && a.downloads == b.downloads && a.minutes_left_at_start == b.minutes_left_at_start &&
         a.local_display == b.local_display && a.colour_flag == b.colour_flag && a.node_number == b.node_number &&
         a.com_port == b.com_port && a.alias_name == b.alias_name && a.user_comment == b.user_comment &&
         trim_blanks(a.language) == trim_blanks(b.language) && a.expert_mode == b.expert_mode &&
         a.delete_flag == b.delete_flag;
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::ByteReader in{fuzz::as_text(bytes, size)};
  const DropKind kind = in.byte() % 2 == 0 ? DropKind::pcboard_sys : DropKind::users_sys;
  Records read;
  read.pcboard_sys = std::string(in.take(pcboard_sys_field::record_size));
  read.users = std::string(in.take(users_field::record_size));
  read.users_sys = std::string(in.rest());
  // The reader takes USERS.SYS record 1 at the size its header gives, zero bytes past the file's end.
  read.users_sys.resize(users_sys_record_size(read.users_sys), '\0');

  SessionRecord first;
  if (!read_records(first, read, kind) || !put_records(first, kind)) return 0;
  const Records written = records_of(first);

  SessionRecord again;
  fuzz::require(read_records(again, written, kind), "a written-back PCBOARD.SYS keeps its connect speed");
  fuzz::require(same_fields(first, again), "written-back PCBoard records read back to the same fields");
  fuzz::require(put_records(again, kind), "what was written once can be written again");
  // A USERS date that is no date (blank, say) gains its dashes at the first rewrite only, as the
  // field's MM-DD-YY reading and YYMMDD writing make it; from then on every rewrite is the same.
  SessionRecord third;
  fuzz::require(read_records(third, records_of(again), kind) && put_records(third, kind),
                "what was written twice can be written again");
  const Records second = records_of(again), rewritten = records_of(third);
  fuzz::require(rewritten.pcboard_sys == second.pcboard_sys && rewritten.users == second.users &&
                    rewritten.users_sys == second.users_sys,
                "written-back PCBoard records rewrite to the same bytes");
  return 0;
}
