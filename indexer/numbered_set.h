// A hash set of things that live elsewhere, held as their numbers (from 1) with their hashes: the
// caller hashes a thing and says whether a number stands for it, so that the set copies nothing
// and allocates nothing for a member. Open addressing, never more than half full, in slots of 8
// bytes: the memory a large set touches is much of what it costs. Numbers and hashes are kept to
// 32 bits, as no run holds four thousand million things in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor {

struct NumberedSet {
  struct Slot {
    uint32_t number = 0;  // 0 marks an empty slot
    uint32_t hash = 0;
  };
  std::vector<Slot> slots;  // a power of two of them
  size_t used = 0;
};

// Makes room for `count` members in all, so that adding them moves no slot.
void reserve_members(NumberedSet& set, size_t count);

// The member with this hash for which is_it(number) holds, or 0.
template <class IsIt>
size_t find_member(const NumberedSet& set, size_t hash, const IsIt& is_it) {
  if (set.used == 0) return 0;
  const uint32_t kept = static_cast<uint32_t>(hash);
  const size_t mask = set.slots.size() - 1;
  for (size_t at = kept & mask;; at = (at + 1) & mask) {
    const NumberedSet::Slot& slot = set.slots[at];
    if (slot.number == 0) return 0;
    if (slot.hash == kept && is_it(slot.number)) return slot.number;
  }
}

// Adds the number under its thing's hash; the caller has found no member that is the same thing.
void add_member(NumberedSet& set, size_t number, size_t hash);

}  // namespace velmor
