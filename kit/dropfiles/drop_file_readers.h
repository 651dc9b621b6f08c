// The PCBoard readers, which work on files: each opens kit.session.drop_file_path (a DOS path, mapped
// to the host through host_path) and the files beside it, and hands the bytes to the records'
// parsers; and the missing-drop-file check that every reader makes.
//
// Ways out: a failure is thrown as RunTimeFailure{number, location} for the error routine. Two
// endings throw ProgramExit{0} instead; that throw means "end now, nothing written": whoever catches
// it must not write the drop file back.
#pragma once
#include <cstdint>
#include <string>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/kit.h"

namespace velmor {

// Returns when a file matching the DOS path exists. Otherwise shows "Error reading System File!!" on
// the local screen (cleared, bell, light red at row 19, column 20), waits 3 seconds or until a local
// key, and raises RunTimeFailure{53, location}, or {75, location} when the name is there but is no
// regular file (a FIFO, a folder).
void check_drop_file(Kit& kit, const std::string& dos_path, int16_t location);

// PCBOARD.SYS with the caller's USERS record: the row of DropKind::pcboard_sys. A PCBOARD.SYS
// shorter than 128 bytes ends as for USERS.SYS; a blank connect-speed field ends the program at once
// without a message (ProgramExit). A USERS record number below 1 or past the end of the USERS file is
// error 63.
void read_pcboard_sys(Kit& kit, const DropFileFormat& format);

// USERS.SYS with the PCBOARD.SYS beside it and the caller's USERS record: the row of
// DropKind::users_sys. A PCBOARD.SYS shorter than 128 bytes: bell, "Error reading PCBOARD.SYS", 4
// seconds, ProgramExit; a blank connect-speed field as for PCBOARD.SYS.
void read_users_sys(Kit& kit, const DropFileFormat& format);

// PCBOARD.DAT, found through PCBDAT or beside the drop file of that kind: users_file_path and the
// exit to DOS. Files beside the drop file are named in the case of its name.
void read_pcboard_dat(Kit& kit, DropKind kind);
// Where read_pcboard_dat looks for it, as a DOS path.
std::string pcboard_dat_path(Kit& kit, DropKind kind);

// What --check looks at before either PCBoard reader runs: USERS.SYS's PCBOARD.SYS, PCBOARD.DAT
// (read, for the name of the USERS file) and the USERS file.
bool check_pcboard_files(Kit& kit, const DropFileFormat& format, const FilesBesideCheck& check);

}  // namespace velmor
