// F5: the sysop leaves for the command interpreter while the caller waits.
#pragma once
#include "kit/kit.h"

namespace velmor {

void sysop_shell(Kit& kit);

}  // namespace velmor
