#include "indexer/list_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Where the first CR or LF at or after `from` stands, or npos when there is none.
size_t next_line_end(std::string_view text, size_t from) {
  // Two searches of the C library, which go through many bytes at a time, rather than one byte by
  // byte: the lines before the second line end are most of what a scan looks at.
  const char* start = text.data() + from;
  const size_t left = text.size() - from;
  const void* cr = std::memchr(start, '\r', left);
  const size_t before_cr = cr ? static_cast<size_t>(static_cast<const char*>(cr) - start) : left;
  if (const void* lf = std::memchr(start, '\n', before_cr))
    return from + static_cast<size_t>(static_cast<const char*>(lf) - start);
  return cr ? from + before_cr : std::string_view::npos;
}

// The first two lines of the text, with no Ctrl-Z in it.
std::optional<ListLines> two_lines_of(std::string_view text) {
  std::string_view lines[2];
  size_t count = 0;
  for (size_t start = 0; count < 2 && start < text.size();) {
    const size_t end = next_line_end(text, start);
    if (end == std::string_view::npos) {
      lines[count++] = text.substr(start);
      break;
    }
    lines[count++] = text.substr(start, end - start);
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
  if (count < 2) return std::nullopt;
  return ListLines{lines[0], lines[1]};
}

// The first two lines of a text whose first two line ends (a CR LF counted once) are known to
// stand at these places: the lines without a second search for their ends.
std::optional<ListLines> two_lines_ended_at(std::string_view text, size_t first_end, size_t second_end) {
  if (text.substr(0, second_end).find('\x1a') != std::string_view::npos) return first_two_lines(text);
  // The LF of a CR LF that ends the first line stands before the second line end.
  const bool crlf = text[first_end] == '\r' && text[first_end + 1] == '\n';
  const size_t second_start = first_end + (crlf ? 2 : 1);
  return ListLines{text.substr(0, first_end), text.substr(second_start, second_end - second_start)};
}

// Reads up to read_size more bytes into the buffer after the `filled` ones; how many came.
size_t read_more_into(int fd, std::string& buffer, size_t filled) {
  if (buffer.size() < filled + read_size) buffer.resize(filled + read_size);
  return read_at(fd, buffer.data() + filled, read_size, filled);
}

}  // namespace

std::optional<ListLines> first_two_lines(std::string_view text) {
  // A Ctrl-Z after the second line changes neither line, so only the bytes up to its end are
  // searched for one, not the whole start of the file.
  const std::optional<ListLines> lines = two_lines_of(text);
  const size_t through =
      lines ? static_cast<size_t>(lines->second.data() + lines->second.size() - text.data()) : text.size();
  const size_t ctrl_z = text.substr(0, through).find('\x1a');
  return ctrl_z == std::string_view::npos ? lines : two_lines_of(text.substr(0, ctrl_z));
}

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
    if (found == line_ends_wanted) return {start, two_lines_ended_at(start, ends[0], ends[1])};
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
