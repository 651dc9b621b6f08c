// GTUSER.BBS (read only, never written back): any file reads, or fails only with an overflow or,
// for a line of too few words, error 5.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_round_trip.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/gtuser_bbs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::check_text_round_trip(fuzz::as_text(bytes, size), {parse_gtuser_bbs, nullptr, drop_location::gtuser_bbs,
                                                           error_number::illegal_function_call});
  return 0;
}
