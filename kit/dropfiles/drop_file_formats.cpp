/*
 * Keeps a constant table that ties a drop file's name and kind to the functions that read it,
 * write it back and check the files beside it. A path or a kind is looked up row by row, and the
 * first row that fits is the answer. Reading then records the row's kind in the session and hands
 * the row itself to its reader, which takes its error locations from there. The pointers given out
 * lead into the static table, so they stay valid while the program runs.
 */
#include "kit/dropfiles/drop_file_formats.h"

#include "kit/dropfiles/callinfo_bbs.h"
#include "kit/dropfiles/door32_sys.h"
#include "kit/dropfiles/door_sys.h"
#include "kit/dropfiles/dorinfo_def.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/drop_file_readers.h"
#include "kit/dropfiles/gtuser_bbs.h"
#include "kit/dropfiles/pcboard_write_back.h"
#include "kit/dropfiles/sfdoors_dat.h"
#include "kit/dropfiles/text_drop_files.h"
#include "kit/dropfiles/tribbs_sys.h"
#include "kit/dropfiles/userinfo_dat.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

namespace at = drop_location;

// clang-format off
const DropFileFormat formats[] = {
    {.name = "DOOR.SYS", .match = {"DOOR.SYS"}, .kind = DropKind::door_sys,
     .read_location = at::door_sys, .read = read_text<parse_door_sys>,
     .write_location = at::door_sys_write, .write = write_text<door_sys_text>},
    {.name = "DOOR32.SYS", .match = {"DOOR32.SYS"}, .kind = DropKind::door32_sys,
     .read_location = at::door32_sys, .read = read_text<parse_door32_sys>},
    {.name = "PCBOARD.SYS", .match = {"PCBOARD.SYS"}, .kind = DropKind::pcboard_sys,
     .read_location = at::pcboard_sys, .read = read_pcboard_sys,
     .write_location = at::pcboard_sys_write, .write = write_pcboard_sys, .check_beside = check_pcboard_files},
    {.name = "USERS.SYS", .match = {"USERS.SYS"}, .kind = DropKind::users_sys,
     .read_location = at::users_sys, .read = read_users_sys,
     .write_location = at::users_sys_write, .write = write_users_sys, .check_beside = check_pcboard_files},
    {.name = "CALLINFO.BBS", .match = {"CALLINFO.BBS"}, .kind = DropKind::callinfo_bbs,
     .read_location = at::callinfo_bbs, .read = read_text<parse_callinfo_bbs>,
     .write_location = at::callinfo_bbs_write, .write = write_text<callinfo_bbs_text>},
    // DORINFO1.DEF, DORINFO.DEF without a node, and the names of nodes 10 and up as hosts write them.
    {.name = "DORINFOx.DEF", .match = {.text = {}, .fits = names_dorinfo_def}, .kind = DropKind::dorinfo_def,
     .read_location = at::dorinfo_def, .read = read_text<parse_dorinfo_def>,
     .write_location = at::dorinfo_def_write, .write = write_text<dorinfo_def_text>},
    {.name = "SFDOORS.DAT", .match = {"SFDOORS.DAT"}, .kind = DropKind::sfdoors_dat,
     .read_location = at::sfdoors_dat, .read = read_text<parse_sfdoors_dat>,
     .write_location = at::sfdoors_dat_write, .write = write_text<sfdoors_dat_text>},
    {.name = "USERINFO.DAT", .match = {"USERINFO.DAT"}, .kind = DropKind::userinfo_dat,
     .read_location = at::userinfo_dat, .read = read_userinfo_dat,
     .write_location = at::userinfo_dat_write, .write = write_text<userinfo_dat_text>,
     .check_beside = check_userinfo_dat_files},
    {.name = "GTUSER.BBS", .match = {"GTUSER.BBS"}, .kind = DropKind::gtuser_bbs,
     .read_location = at::gtuser_bbs, .read = read_gtuser_bbs, .kit_lines = 6},
    {.name = "TRIBBS.SYS", .match = {"TRIBBS.SYS"}, .kind = DropKind::tribbs_sys,
     .read_location = at::tribbs_sys, .read = read_tribbs_sys,
     .write_location = at::tribbs_sys_write, .write = write_text<tribbs_sys_text>},
};
// clang-format on

bool ends_with(std::string_view s, std::string_view tail) {
  // The size test comes first because the subtraction is unsigned and would wrap for a path
  // shorter than the tail. For "C:\BBS\DOOR.SYS" (15 characters) and "DOOR.SYS" (8), the text from
  // position 7 on is compared.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A row's own predicate goes first: such a row leaves `text` empty, and an empty tail would fit
// every path. It gets the path as written, since DORINFOa.DEF and DORINFOA.DEF name different
// nodes. The other branch raises only the path to capitals, so a row's `text` must be in capitals
// already.
bool fits(const NameMatch& match, std::string_view path) {
  if (match.fits != nullptr) return match.fits(path);
  return ends_with(upper_case(path), match.text);
}

}  // namespace

std::span<const DropFileFormat> drop_file_formats() { return formats; }

const DropFileFormat* drop_file_format_named(std::string_view drop_file_path) {
  for (const DropFileFormat& f : formats)
    if (fits(f.match, drop_file_path)) return &f;
  return nullptr;
}

const DropFileFormat* drop_file_format_of(DropKind kind) {
  for (const DropFileFormat& f : formats)
    if (f.kind == kind) return &f;
  return nullptr;
}

// The kind must be in the session before the reader runs, because the PCBoard readers pass it on
// from there when they take their records.
void read_drop_file_as(Kit& kit, const DropFileFormat& format) {
  kit.session.drop_file_kind = format.kind;
  format.read(kit, format);
}

// A kind without a row does nothing: the session keeps the kind it had and no failure is raised.
void read_drop_file_as(Kit& kit, DropKind kind) {
  if (const DropFileFormat* format = drop_file_format_of(kind)) read_drop_file_as(kit, *format);
}

}  // namespace velmor
