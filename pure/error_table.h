// The texts of the kit's error numbers, as the error routine shows them.
#pragma once
#include <cstdint>
#include <string>

namespace velmor {

// The table's text for an error number, or "Undefined error".
std::string error_text(int16_t number);

}  // namespace velmor
