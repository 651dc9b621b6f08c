// The host key decoder on any run of terminal events: every call takes no more events than it has,
// always takes some once the ESC delay is over, gives a PC key of the right shape, and gives the
// same key for the first events whatever arrives after them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/local_keys.h"

namespace velmor {
namespace {

constexpr int host_keys = static_cast<int>(HostKey::other) + 1;
constexpr size_t longest_prefix_checked = 8;

// One event from two or three bytes: mostly characters (ASCII, or any code point), sometimes a key.
HostKeyEvent event_from(fuzz::ByteReader& in) {
  const uint8_t kind = in.byte();
  if (kind % 4 == 0) return {.key = static_cast<HostKey>(in.byte() % host_keys)};
  if (kind % 4 == 3) return {.ch = static_cast<char32_t>(in.byte() | in.byte() << 8)};
  return {.ch = static_cast<char32_t>(in.byte() % 128)};
}

// A character other than NUL, or an extended key with a scan code; nothing for a key the PC lacks.
bool pc_key_shape(const std::optional<Key>& key) { return !key || key->code != 0; }

bool same_key(const LocalKey& a, const LocalKey& b) { return a.key == b.key && a.used == b.used; }

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::ByteReader in{fuzz::as_text(bytes, size)};
  const uint8_t delays = in.byte();  // bit i: the delay is over at the i-th call
  std::vector<HostKeyEvent> events;
  while (!in.empty()) events.push_back(event_from(in));

  std::span<const HostKeyEvent> left(events);
  for (int call = 0; !left.empty(); ++call) {
    const bool delay_over = (delays >> (call % 8)) & 1;
    const LocalKey k = decode_local_key(left, delay_over);
    fuzz::require(k.used <= left.size(), "a key never takes more events than there are");
    fuzz::require(pc_key_shape(k.key), "a key is a character other than NUL, or an extended key with a scan code");
    fuzz::require(k.used > 0 || (!delay_over && !k.key), "once the delay is over every call takes events");
    for (size_t n = 1; n <= std::min(left.size(), longest_prefix_checked); ++n) {
      const LocalKey early = decode_local_key(left.first(n), false);
      fuzz::require(early.used == 0 || same_key(early, decode_local_key(left, false)),
                    "a key decoded from the first events stays the same when more arrive");
    }
    left = left.subspan(k.used > 0 ? k.used : left.size());
  }
  return 0;
}
