#include "kit/dropfiles/write_back.h"

namespace velmor {

bool write_back_drop_file(Kit& kit) {
  switch (kit.session.drop_file_kind) {
    case 5:
    case drop_kind::gtuser_bbs: return true;  // read only: nothing goes back
    default: return false;
  }
}

}  // namespace velmor
