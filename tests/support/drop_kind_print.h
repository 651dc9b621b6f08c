// A drop-file kind in a test's messages, by the number the door gives it.
#pragma once
#include <ostream>

#include "kit/dropfiles/session_record.h"

namespace velmor {

inline std::ostream& operator<<(std::ostream& out, DropKind kind) { return out << "kind " << static_cast<int>(kind); }

}  // namespace velmor
