// What every fuzz target shares: the report of a broken property (which stops the run so that
// libFuzzer keeps the input), and a reader that cuts the fuzzer's bytes into the values a target needs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmor::fuzz {

// Stops the run with the property's name when it does not hold, so the input is saved as a crash.
void require(bool holds, std::string_view property);

// The fuzzer's bytes, taken from the front: single bytes for choices, then runs of bytes for texts.
struct ByteReader {
  std::string_view data;

  // The next byte, or 0 once the bytes are used up.
  uint8_t byte();
  // The next n bytes (fewer at the end).
  std::string_view take(size_t n);
  // A run whose length is given by the byte in front of it.
  std::string_view counted();
  // Everything that is left.
  std::string_view rest();
  bool empty() const { return data.empty(); }
};

// The fuzzer's input as a string_view.
inline std::string_view as_text(const uint8_t* bytes, size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace velmor::fuzz
