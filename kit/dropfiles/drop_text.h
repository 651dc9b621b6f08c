// Text that only the drop files need: their yes/no lines, and the names of the files that lie
// beside a drop file.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// A flag from a "Y"/"N" line: on exactly for "Y"; and back.
bool flag_from_yes(std::string_view line);
std::string yes_no(bool flag);

// A file beside the one a path names: the path without its last `count` characters, then `name`,
// written in small letters when the part it replaces has no capital (a node folder that the BBS
// writes in small letters has its other files so too, beside a stale twin in capitals).
std::string path_beside(std::string_view path, size_t count, std::string_view name);

}  // namespace velmor
