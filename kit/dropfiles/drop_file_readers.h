// The drop-file readers and writers that work on files: each opens kit.session.drop_file_path (a DOS
// path, mapped to the host through host_path) and the files beside it, and hands the bytes to the
// format's parser.
//
// Ways out: a failure is thrown as RunTimeFailure{number, location} for the error routine. Two
// endings throw ProgramExit{0} instead; that throw means "end now, nothing written": whoever catches
// it must not write the drop file back.
#pragma once
#include <cstdint>
#include <string>

#include "kit/kit.h"

namespace velmor {

// Returns when a file matching the DOS path exists. Otherwise shows "Error reading System File!!" on
// the local screen (cleared, bell, light red at row 19, column 20), waits 3 seconds or until a local
// key, and raises RunTimeFailure{53, location}.
void check_drop_file(Kit& kit, const std::string& dos_path, int16_t location);

// PCBOARD.SYS (kind 1) with the caller's USERS record. A PCBOARD.SYS shorter than 128 bytes ends
// as for kind 2; a blank connect-speed field ends the program at once without a message
// (ProgramExit). A USERS record number below 1 or past the end of the USERS file is error 63.
void read_pcboard_sys(Kit& kit);

// USERS.SYS (kind 2) with the PCBOARD.SYS beside it and the caller's USERS record. A PCBOARD.SYS
// shorter than 128 bytes: bell, "Error reading PCBOARD.SYS", 4 seconds, ProgramExit; a blank
// connect-speed field as for kind 1.
void read_users_sys(Kit& kit);

// PCBOARD.DAT, found through PCBDAT or beside the drop file: users_file_path and the exit to DOS.
// Files beside the drop file are named in the case of its name.
void read_pcboard_dat(Kit& kit);

// DOOR.SYS (kind 3), and its rewrite through replace_file (platform/files.h): a DOOR.SYS the door
// may not write is error 70; otherwise the BBS never finds a half-written one where the folder
// allows a new file.
void read_door_sys(Kit& kit);
void write_door_sys(Kit& kit);

// DOOR32.SYS (kind 11), which is never rewritten.
void read_door32_sys(Kit& kit);

}  // namespace velmor
