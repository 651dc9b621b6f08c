// TRIBBS.SYS: the text round trip of every text drop file, settled from its second rewrite.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_round_trip.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/tribbs_sys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::check_text_round_trip(fuzz::as_text(bytes, size), {.parse = parse_tribbs_sys,
                                                           .text = tribbs_sys_text,
                                                           .location = drop_location::tribbs_sys,
                                                           .settles_at_second_rewrite = true});
  return 0;
}
