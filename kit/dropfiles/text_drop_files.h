// The text drop files on disk: each reader checks that kit.session.drop_file_path is there, reads it
// and hands its lines to the format's parser; each writer rewrites it through replace_file
// (platform/files.h), so a drop file the door may not write is error 70 and the BBS never finds a
// half-written one where the folder allows a new file. Failures are thrown as RunTimeFailure for the
// error routine, with the format's location.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace velmor {

// The parsers' common form: the file's lines, and the time of day for the formats that need it.
using DropFileParser = void (*)(SessionRecord&, const std::vector<std::string>&, const LocalTime&);

// Sets the kind, checks the file (error 53 at `location` when missing) and parses its lines.
void read_text_drop_file(Kit& kit, int16_t kind, int16_t location, DropFileParser parse);
// Replaces the drop file's contents with the text; a failure is reported at `location`.
void write_text_drop_file(Kit& kit, int16_t location, const std::string& text);

void read_callinfo_bbs(Kit& kit);  // kind 4
void write_callinfo_bbs(Kit& kit);
void read_dorinfo_def(Kit& kit);  // kind 6; the node is the x of the file's name
void write_dorinfo_def(Kit& kit);
void read_sfdoors_dat(Kit& kit);  // kind 7
void write_sfdoors_dat(Kit& kit);
// Kind 8: only USERINFO.DAT itself, over the fields that the DOOR.SYS beside it gave.
void read_userinfo_dat(Kit& kit);
void write_userinfo_dat(Kit& kit);
void read_gtuser_bbs(Kit& kit);  // kind 9, never written back
// Kind 10; the file's sysop name, when it has one, replaces the configured one.
void read_tribbs_sys(Kit& kit);
void write_tribbs_sys(Kit& kit);

}  // namespace velmor
