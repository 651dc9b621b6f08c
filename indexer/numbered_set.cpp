/*
 * Places numbers by linear probing. Both ways of growing go through one rehash, which puts the
 * members again by their kept hashes, so the things they stand for are not looked at.
 */
#include "indexer/numbered_set.h"

#include <algorithm>
#include <utility>

namespace velmor {
namespace {

void put(std::vector<NumberedSet::Slot>& slots, const NumberedSet::Slot& slot) {
  const size_t mask = slots.size() - 1;
  size_t at = slot.hash & mask;
  while (slots[at].number != 0) at = (at + 1) & mask;
  slots[at] = slot;
}

void rehash(NumberedSet& set, size_t size) {
  const std::vector<NumberedSet::Slot> old = std::move(set.slots);
  set.slots.assign(size, {});
  for (const NumberedSet::Slot& slot : old)
    if (slot.number != 0) put(set.slots, slot);
}

}  // namespace

void reserve_members(NumberedSet& set, size_t count) {
  size_t size = 16;
  while (size < 2 * count) size *= 2;
  if (size > set.slots.size()) rehash(set, size);
}

void add_member(NumberedSet& set, size_t number, size_t hash) {
  // Growing comes before the put, whose probe ends only at an empty slot: the ninth member takes
  // 16 slots to 32.
  if (2 * (set.used + 1) > set.slots.size()) rehash(set, std::max<size_t>(16, 2 * set.slots.size()));
  put(set.slots, {static_cast<uint32_t>(number), static_cast<uint32_t>(hash)});
  ++set.used;
}

}  // namespace velmor
