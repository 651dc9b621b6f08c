// CALLINFO.BBS: the text round trip of every text drop file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_round_trip.h"
#include "kit/dropfiles/callinfo_bbs.h"
#include "kit/dropfiles/drop_file_locations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::check_text_round_trip(fuzz::as_text(bytes, size),
                              {parse_callinfo_bbs, callinfo_bbs_text, drop_location::callinfo_bbs});
  return 0;
}
