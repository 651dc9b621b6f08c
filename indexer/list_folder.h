// The folder of list files as the builder scans it: held open for the run, so that each list file
// is opened relative to it rather than by a path looked up again, and the start of each list read
// into one buffer that serves them all.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace velmor {

struct ListFolder {
  std::string path = {};                // the folder as given (a host path)
  Fd dir = {};                          // the folder, open for the scan
  std::vector<std::string> names = {};  // its regular files whose names do not start with ".", in name order
  std::string buffer = {};              // holds the start of the list file read last
};

// The folder at the path with its names, as list_directory (platform/files.h) finds them; no
// names when it is missing or no folder.
ListFolder open_list_folder(const std::string& path);

// The start of the folder's file `name`, at least through its first two line ends, or the whole
// file when it has fewer, as read_file_start (platform/files.h) reads it: it stops reading once it
// has them. The view lasts until the next read. A file that cannot be opened or read raises
// RunTimeFailure, as does anything but a regular file under the name (75).
std::string_view read_list_start(ListFolder& folder, const std::string& name);

}  // namespace velmor
