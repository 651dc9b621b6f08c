#include "indexer/list_folder.h"

#include <algorithm>
#include <cstdint>

#include "kit/text/text_in_place.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

constexpr size_t line_ends_wanted = 2;
constexpr size_t read_size = 4096;

// A name of the listing, with its start as a number for the sort.
struct Listed {
  uint64_t start;
  uint32_t offset;  // in name_bytes
  uint32_t length;
};

// Appends the folder's list file names to name_bytes, each with its zero byte, in the order of the
// folder's entries.
std::vector<Listed> list_names(ListFolder& folder) {
  std::vector<Listed> listed;
  list_folder_files(folder.dir, [&](std::string_view name) {
    const uint32_t offset = static_cast<uint32_t>(folder.name_bytes.size());
    listed.push_back({start_order(name, false), offset, static_cast<uint32_t>(name.size())});
    folder.name_bytes.insert(folder.name_bytes.end(), name.data(), name.data() + name.size() + 1);
  });
  return listed;
}

// Reads up to read_size more bytes into the buffer after the `filled` ones; how many came.
size_t read_more_into(int fd, std::string& buffer, size_t filled) {
  if (buffer.size() < filled + read_size) buffer.resize(filled + read_size);
  return read_at(fd, buffer.data() + filled, read_size, filled);
}

}  // namespace

ListFolder open_list_folder(const std::string& path) {
  ListFolder folder{.path = path};
  folder.dir = open_folder(path);
  if (folder.dir.fd < 0) return folder;
  std::vector<Listed> listed = list_names(folder);
  const std::string_view bytes(folder.name_bytes.data(), folder.name_bytes.size());
  const auto name_of = [&](const Listed& l) { return bytes.substr(l.offset, l.length); };
  std::sort(listed.begin(), listed.end(), [&](const Listed& a, const Listed& b) {
    return a.start != b.start ? a.start < b.start : name_of(a) < name_of(b);
  });
  folder.names.reserve(listed.size());
  for (const Listed& l : listed) folder.names.push_back(name_of(l));
  return folder;
}

ListStart read_list_start(ListFolder& folder, size_t n) {
  const Fd file = open_in_folder(folder.dir, folder.path, folder.names[n].data());
  size_t filled = 0;
  size_t scanned = 0;
  size_t ends[line_ends_wanted];
  size_t found = 0;
  bool seen_regular = false;
  for (;;) {
    const std::string_view start = std::string_view(folder.buffer).substr(0, filled);
    while (found < line_ends_wanted) {
      const size_t end = next_line_end(start, scanned);
      if (end == std::string_view::npos) break;
      scanned = end + 1;
      const bool second_half_of_crlf = start[end] == '\n' && end > 0 && start[end - 1] == '\r';
      if (!second_half_of_crlf) ends[found++] = end;
    }
    if (found == line_ends_wanted) return {start, first_two_lines(start, ends[0], ends[1])};
    scanned = filled;
    // The listing found a regular file under the name. What was put there since cannot be read at
    // an offset if it is a FIFO or terminal, nor at all if it is a folder; a device could, so no
    // more than one block is read before the file is seen to be regular. That spares the look at
    // each list's type when it is opened, as most lists are read in one block.
    if (filled > 0 && !seen_regular) {
      if (!is_regular_file(file.fd)) throw RunTimeFailure{error_number::path_file_access, 0};
      seen_regular = true;
    }
    const size_t got = read_more_into(file.fd, folder.buffer, filled);  // may move the buffer
    if (got == 0) {
      const std::string_view whole = std::string_view(folder.buffer).substr(0, filled);
      return {whole, first_two_lines(whole)};
    }
    filled += got;
  }
}

}  // namespace velmor
