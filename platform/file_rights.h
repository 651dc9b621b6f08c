// Who may write a file, in words for the sysop: its owner and mode, and the user the door runs as,
// so that a refusal to write names what to change.
#pragma once
#include <string>

namespace velmor {

// "owned by bbs (1001), group bbs (1001), mode 0640"; "" when nothing is at the path.
std::string file_rights_text(const std::string& path);

// The user the door runs as: "nobody (65534)".
std::string door_user_text();

// The folder that holds the file at the path, as an absolute path without links; "" when there is none.
std::string folder_holding(const std::string& path);
// The current directory, likewise.
std::string current_folder();

}  // namespace velmor
