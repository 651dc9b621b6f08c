#include "kit/dropfiles/text_drop_files.h"

#include "kit/dropfiles/callinfo_bbs.h"
#include "kit/dropfiles/dorinfo_def.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/drop_file_readers.h"
#include "kit/dropfiles/gtuser_bbs.h"
#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/sfdoors_dat.h"
#include "kit/dropfiles/tribbs_sys.h"
#include "kit/dropfiles/userinfo_dat.h"
#include "pure/exit_and_failure.h"
#include "platform/files.h"

namespace velmor {
namespace {

// The sysop's name from TRIBBS.SYS line 18: first and last name split at the first blank. An empty
// line (a short file) leaves the configured name; the line goes back as it was read.
void take_sysop_name(KitConfig& c, const std::string& name) {
  if (name.empty()) return;
  c.sysop_name = name;
  const size_t blank = name.find(' ');
  if (blank == std::string::npos) return;
  c.sysop_first_name = name.substr(0, blank);
  c.sysop_last_name = name.substr(blank + 1);
}

// A parser that needs no clock, in the common form.
template <void (*parse)(SessionRecord&, const std::vector<std::string>&)>
void without_clock(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime&) {
  parse(s, lines);
}

}  // namespace

void read_text_drop_file(Kit& kit, int16_t kind, int16_t location, DropFileParser parse) {
  SessionRecord& s = kit.session;
  s.drop_file_kind = kind;
  check_drop_file(kit, s.drop_file_path, location);
  at_location(location, [&] { parse(s, split_lines(read_file(host_path_of(kit, s.drop_file_path))), kit.os.now()); });
}

void write_text_drop_file(Kit& kit, int16_t location, const std::string& text) {
  at_location(location, [&] { replace_file(host_path_of(kit, kit.session.drop_file_path), text); });
}

void read_callinfo_bbs(Kit& kit) {
  read_text_drop_file(kit, drop_kind::callinfo_bbs, drop_location::callinfo_bbs, without_clock<parse_callinfo_bbs>);
}

void write_callinfo_bbs(Kit& kit) {
  write_text_drop_file(kit, drop_location::callinfo_bbs_write, callinfo_bbs_text(kit.session));
}

void read_dorinfo_def(Kit& kit) {
  read_text_drop_file(kit, drop_kind::dorinfo_def, drop_location::dorinfo_def, parse_dorinfo_def);
}

void write_dorinfo_def(Kit& kit) {
  write_text_drop_file(kit, drop_location::dorinfo_def_write, dorinfo_def_text(kit.session));
}

void read_sfdoors_dat(Kit& kit) {
  read_text_drop_file(kit, drop_kind::sfdoors_dat, drop_location::sfdoors_dat, parse_sfdoors_dat);
}

void write_sfdoors_dat(Kit& kit) {
  write_text_drop_file(kit, drop_location::sfdoors_dat_write, sfdoors_dat_text(kit.session));
}

void read_userinfo_dat(Kit& kit) {
  read_text_drop_file(kit, drop_kind::userinfo_dat, drop_location::userinfo_dat, without_clock<parse_userinfo_dat>);
}

void write_userinfo_dat(Kit& kit) {
  write_text_drop_file(kit, drop_location::userinfo_dat_write, userinfo_dat_text(kit.session));
}

void read_gtuser_bbs(Kit& kit) {
  read_text_drop_file(kit, drop_kind::gtuser_bbs, drop_location::gtuser_bbs, parse_gtuser_bbs);
}

void read_tribbs_sys(Kit& kit) {
  read_text_drop_file(kit, drop_kind::tribbs_sys, drop_location::tribbs_sys, parse_tribbs_sys);
  take_sysop_name(kit.config, kept_line(kit.session, 18));
}

void write_tribbs_sys(Kit& kit) {
  write_text_drop_file(kit, drop_location::tribbs_sys_write, tribbs_sys_text(kit.session));
}

}  // namespace velmor
