// DOOR32.SYS (read only, never written back): any file either reads or fails with the overflow of a
// number field; blanks around its lines, their line ends and lines past the eleventh change nothing;
// comm type 0 is a local session, and the caller has a name whenever the file gives one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "kit/dropfiles/door32_sys.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "platform/files.h"

namespace velmor {
namespace {

const LocalTime now{1995, 12, 21, 10, 49, 0, 0};

// The record, or nothing when the file fails with the documented overflow.
std::optional<SessionRecord> parsed(const std::vector<std::string>& lines) {
  SessionRecord s;
  try {
    parse_door32_sys(s, lines, now);
  } catch (const RunTimeFailure& failure) {
    fuzz::require(failure.number == error_number::overflow && failure.location == drop_location::door32_sys,
                  "a DOOR32.SYS that does not read fails only with an overflow at its own location");
    return std::nullopt;
  }
  return s;
}

bool same_record(const std::optional<SessionRecord>& a, const std::optional<SessionRecord>& b) {
  if (!a || !b) return !a && !b;
  return a->comm_type == b->comm_type && a->comm_handle == b->comm_handle && a->connect_speed == b->connect_speed &&
         a->user_record_number == b->user_record_number && a->user_name == b->user_name &&
         a->alias_name == b->alias_name && a->security_level == b->security_level &&
         a->minutes_left_at_start == b->minutes_left_at_start && a->graphics_text == b->graphics_text &&
         a->ansi_flag == b->ansi_flag && a->colour_flag == b->colour_flag && a->node_number == b->node_number &&
         a->com_port == b->com_port && a->login_minute == b->login_minute;
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  const std::vector<std::string> lines = split_lines(fuzz::as_text(bytes, size));
  const std::optional<SessionRecord> record = parsed(lines);

  std::vector<std::string> padded;
  std::string lf_text;
  for (const std::string& line : lines) {
    padded.push_back("  " + line + " ");
    lf_text += line + "\n";
  }
  fuzz::require(same_record(record, parsed(padded)), "blanks around the lines change nothing");
  fuzz::require(same_record(record, parsed(split_lines(lf_text))), "LF line ends read as CR LF ones do");
  std::vector<std::string> longer = lines;
  longer.resize(std::max(lines.size(), door32_sys_lines));
  longer.push_back("99999999999");
  fuzz::require(same_record(record, parsed(longer)), "lines past the eleventh are not read");
  if (!record) return 0;

  fuzz::require((record->comm_type == comm_type::local) == (record->com_port == 0),
                "comm type 0, and only it, makes the session local");
  fuzz::require(record->comm_type != comm_type::local || record->connect_speed == "LOCAL",
                "a local session's speed is LOCAL");
  fuzz::require(record->comm_handle >= -1, "a handle is a descriptor or none");
  fuzz::require(!record->user_name.empty() || record->alias_name.empty(),
                "the caller has a name when the file gives one");
  return 0;
}
