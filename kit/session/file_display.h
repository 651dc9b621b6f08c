// Shows a text file to the caller and on the local screen: in pages of 21 lines, or in one piece
// when the file is an ANSI screen (it holds cursor movements).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace velmor {

struct FileDisplayOptions {
  bool pause = false;       // the continue prompt after the file
  bool clear_first = true;  // otherwise the cursor only goes to row 1, column 1
};

// Shows the file of a DOS path (surrounding blanks do not count) and gives back the name it looked up.
std::string display_text_file(Kit& kit, std::string_view file_name, const FileDisplayOptions& options = {});

// True when one of the lines, upper-cased, holds ESC [A, [B, [C, [D or [S.
bool is_ansi_screen(const std::vector<std::string>& lines);

}  // namespace velmor
