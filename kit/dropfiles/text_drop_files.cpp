/*
 * Carries text drop files between disk and session, resolving the DOS path to a host path each
 * time.
 */
#include "kit/dropfiles/text_drop_files.h"

#include "kit/dropfiles/drop_file_readers.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"

namespace velmor {

void read_text_drop_file(Kit& kit, int16_t location, DropFileParser parse) {
  SessionRecord& s = kit.session;
  check_drop_file(kit, s.drop_file_path, location);
  at_location(location, [&] { parse(s, split_lines(read_file(host_path_of(kit, s.drop_file_path))), kit.os.now()); });
}

// The text arrives complete, so a failure while building it leaves the old file untouched.
void write_text_drop_file(Kit& kit, int16_t location, const std::string& text) {
  at_location(location, [&] { replace_file(host_path_of(kit, kit.session.drop_file_path), text); });
}

}  // namespace velmor
