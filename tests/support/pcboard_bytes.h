// Little builders of PCBoard drop-file bytes for tests: records made field by field on a fill byte,
// little-endian numbers, and the lines of a PCBOARD.DAT. Shared by the readers' and the write-back's
// tests, so both describe their fixtures the same way.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/dropfiles/pcboard_records.h"

namespace velmor {

using Placed = std::vector<std::pair<Field, std::string>>;

inline std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string le32(int64_t v) {
  return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>((v >> 16) & 0xFFFF));
}

// A record of `size` bytes of `fill` with the given bytes placed at their fields.
inline std::string record(size_t size, char fill, const Placed& fields) {
  std::string r(size, fill);
  for (const auto& [field, bytes] : fields) r.replace(field.offset, bytes.size(), bytes);
  return r;
}

// A PCBOARD.SYS of blanks with a connect speed, so that the reader goes on, and the given fields.
inline std::string pcboard_sys(Placed fields) {
  fields.insert(fields.begin(), {pcboard_sys_field::connect_speed, "2400 "});
  return record(pcboard_sys_field::record_size, ' ', fields);
}

// A USERS.SYS record of zero bytes with the given fields.
inline std::string users_sys(size_t size, const Placed& fields) { return record(size, '\0', fields); }

// PCBOARD.DAT lines 1 to `count` of "0", with line 29 naming C:\PCB\MAIN\USERS and line 78 as given.
inline std::vector<std::string> pcboard_dat_lines(size_t count, const std::string& line78) {
  std::vector<std::string> lines(count, "0");
  if (count >= 29) lines[28] = "C:\\PCB\\MAIN\\USERS";
  if (count >= 78) lines[77] = line78;
  return lines;
}

// The lines as one text, each followed by `end`.
inline std::string lines_text(const std::vector<std::string>& lines, const char* end) {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

}  // namespace velmor
