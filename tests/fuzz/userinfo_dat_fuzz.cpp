// USERINFO.DAT: the text round trip of every text drop file (the format reads no clock).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_round_trip.h"
#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/userinfo_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::check_text_round_trip(fuzz::as_text(bytes, size),
                              {without_clock<parse_userinfo_dat>, userinfo_dat_text, drop_location::userinfo_dat});
  return 0;
}
