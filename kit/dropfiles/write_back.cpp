#include "kit/dropfiles/write_back.h"

#include "kit/dropfiles/drop_file_formats.h"

namespace velmor {

bool write_back_drop_file(Kit& kit) {
  const DropFileFormat* format = drop_file_format_of(kit.session.drop_file_kind);
  if (format == nullptr) return false;
  if (format->write != nullptr) format->write(kit, *format);  // a format only read has nothing to go back
  return true;
}

}  // namespace velmor
