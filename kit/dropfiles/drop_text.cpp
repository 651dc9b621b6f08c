#include "kit/dropfiles/drop_text.h"

namespace velmor {

bool flag_from_yes(std::string_view line) { return line == "Y"; }

std::string yes_no(bool flag) { return flag ? "Y" : "N"; }

}  // namespace velmor
