// Shows a text file to the caller and on the local screen: in pages of 21 lines, or in one piece
// when the file is an ANSI screen (it holds cursor movements).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace velmor {

// file_name is a DOS path; its surrounding blanks are removed in the caller's variable. pause 1 adds
// the continue prompt; clear_first 1 clears the screen first, else the cursor goes to row 1, column 1.
void display_text_file(Kit& kit, std::string& file_name, const int16_t& pause, const int16_t& clear_first);

// True when one of the lines, upper-cased, holds ESC [A, [B, [C, [D or [S.
bool is_ansi_screen(const std::vector<std::string>& lines);

}  // namespace velmor
