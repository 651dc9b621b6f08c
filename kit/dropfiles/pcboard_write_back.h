// The PCBoard write-back at the end of a session: the session record's fields go into the raw
// records kept at read time, and each record is written in place into its file (one write per
// record, a missing file created, nothing truncated). Failures are raised as RunTimeFailure with the
// locations of drop_file_locations.h; what was written before a failure stays written.
#pragma once
#include "kit/dropfiles/drop_file_formats.h"
#include "kit/kit.h"

namespace velmor {

// Puts the USERS fields into the caller's record and writes it as record user_record_number of the
// USERS file. A security_level or page_length outside 0..255 fails before anything is written.
void write_users_record(Kit& kit);

// The writer of PCBOARD.SYS's row: the USERS record, then PCBOARD.SYS (drop_file_path) with the
// minutes and the language, at the row's location.
void write_pcboard_sys(Kit& kit, const DropFileFormat& format);

// The writer of USERS.SYS's row: the USERS record, then the PCBOARD.SYS beside USERS.SYS (its
// language bytes as read), then USERS.SYS record 1 of 258 or 285 bytes at the row's location. Every
// one-byte field is checked before anything is written.
void write_users_sys(Kit& kit, const DropFileFormat& format);

}  // namespace velmor
