// The shared property report and byte reader of the fuzz targets.
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace velmor::fuzz {

void require(bool holds, std::string_view property) {
  if (holds) return;
  // A string_view need not end in NUL, so the precision bounds what is printed.
  std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()), property.data());
  std::abort();
}

uint8_t ByteReader::byte() {
  if (data.empty()) return 0;
  const auto b = static_cast<uint8_t>(data.front());
  data.remove_prefix(1);
  return b;
}

std::string_view ByteReader::take(size_t n) {
  const std::string_view part = data.substr(0, n);
  // Drops what substr gave, not n: with n 9 and 4 bytes left, removing 9 would be undefined.
  data.remove_prefix(part.size());
  return part;
}

// A length byte of 5 before 3 bytes gives those 3; with nothing left, the run is empty.
std::string_view ByteReader::counted() { return take(byte()); }

std::string_view ByteReader::rest() { return take(data.size()); }

}  // namespace velmor::fuzz
