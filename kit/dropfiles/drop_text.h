// The yes/no lines of the text drop files ("Y" or "N"), as flags of the session record.
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// A flag from a "Y"/"N" line: on exactly for "Y"; and back.
bool flag_from_yes(std::string_view line);
std::string yes_no(bool flag);

}  // namespace velmor
