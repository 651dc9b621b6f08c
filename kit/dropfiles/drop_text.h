// The yes/no lines of the text drop files ("Y" or "N"), as flags of the session record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmor {

// A flag from a "Y"/"N" line: on (-1) exactly for "Y"; and back: "Y" for any flag that is on.
int16_t flag_from_yes(std::string_view line);
std::string yes_no(int16_t flag);

}  // namespace velmor
