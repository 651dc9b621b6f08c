// The folder of list files as the builder scans it: held open for the run, so that each list file
// is opened relative to it rather than by a path looked up again, its names listed once into one
// block of memory, and the start of each list read into one buffer that serves them all, just far
// enough for its first two lines.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace velmor {

// The two lines the builder takes from the start of a list file.
struct ListLines {
  std::string_view first;   // the title line
  std::string_view second;  // the heading line under it
};

// The first two lines of the text, without their line ends, as split_lines (platform/files.h)
// gives them, but as views into the text: CR LF, LF and a lone CR end a line, a last line without
// one counts, and a Ctrl-Z ends the text. Nothing when the text has fewer than two lines.
std::optional<ListLines> first_two_lines(std::string_view text);

struct ListFolder {
  std::string path = {};  // the folder as given (a host path)
  Fd dir = {};            // the folder, open for the scan
  // The names back to back, each ended by a zero byte: a vector rather than a string, whose short
  // contents would move with the folder and leave `names` pointing at nothing.
  std::vector<char> name_bytes = {};
  std::vector<std::string_view> names = {};  // into name_bytes, in name order
  std::string buffer = {};                   // holds the start of the list file read last
};

// The folder at the path with its names as list_directory (platform/files.h) gives them: its
// regular files (links followed) whose names do not start with ".", in name order; no names when
// it is missing or no folder. The folder's own entries say which are regular files; only a link,
// or a file system that does not say, is looked at.
ListFolder open_list_folder(const std::string& path);

// What the builder reads of a list file.
struct ListStart {
  std::string_view bytes;          // the start of the file, valid until the next read
  std::optional<ListLines> lines;  // its first two lines, as first_two_lines gives them
};

// The start of the folder's file names[n], at least through its first two line ends, or the whole
// file when it has fewer, as read_file_start (platform/files.h) reads it: it stops reading once it
// has them. A file that cannot be opened or read raises RunTimeFailure. The listing found a regular
// file under the name; a FIFO, terminal or folder put there since is "Path/File access error" (75),
// and anything else but a regular file is read no further than its first block (75 when more is
// needed).
ListStart read_list_start(ListFolder& folder, size_t n);

}  // namespace velmor
