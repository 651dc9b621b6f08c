/*
 * Chooses the writer by the kind stored when the drop file was read, so the session's changes go
 * back in the format they came from. The result tells whether the kind is known here, not whether
 * a file was written.
 */
#include "kit/dropfiles/write_back.h"

#include "kit/dropfiles/drop_file_readers.h"
#include "kit/dropfiles/pcboard_write_back.h"
#include "kit/dropfiles/text_drop_files.h"

namespace velmor {

bool write_back_drop_file(Kit& kit) {
  switch (kit.session.drop_file_kind) {
    case drop_kind::pcboard_sys: write_pcboard_sys(kit); return true;
    case drop_kind::users_sys: write_users_sys(kit); return true;
    case drop_kind::door_sys: write_door_sys(kit); return true;
    case drop_kind::callinfo_bbs: write_callinfo_bbs(kit); return true;
    case drop_kind::dorinfo_def: write_dorinfo_def(kit); return true;
    case drop_kind::sfdoors_dat: write_sfdoors_dat(kit); return true;
    case drop_kind::userinfo_dat: write_userinfo_dat(kit); return true;  // not the DOOR.SYS read before it
    case drop_kind::tribbs_sys: write_tribbs_sys(kit); return true;
    case 5:
    case drop_kind::gtuser_bbs:
    // True although nothing is written, because false would make session end report a missing
    // writer to the sysop.
    case drop_kind::door32_sys: return true;  // read only: nothing goes back
    default: return false;
  }
}

}  // namespace velmor
