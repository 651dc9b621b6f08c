// F10: the sysop and the caller type to each other; the interrupted screen and reply come back.
#pragma once
#include "kit/kit.h"

namespace velmor {

void sysop_chat(Kit& kit);

}  // namespace velmor
