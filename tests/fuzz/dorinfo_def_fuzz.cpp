// DORINFOx.DEF: the text round trip of every text drop file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_round_trip.h"
#include "kit/dropfiles/dorinfo_def.h"
#include "kit/dropfiles/drop_file_locations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::check_text_round_trip(fuzz::as_text(bytes, size),
                              {parse_dorinfo_def, dorinfo_def_text, drop_location::dorinfo_def});
  return 0;
}
