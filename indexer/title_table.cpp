#include "indexer/title_table.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "list_index/record.h"

namespace velmor {
namespace {

using Slot = TitleTable::Slot;

void put(std::vector<Slot>& slots, const Slot& slot) {
  const size_t mask = slots.size() - 1;
  size_t at = slot.hash & mask;
  while (slots[at].number != 0) at = (at + 1) & mask;
  slots[at] = slot;
}

void rehash(std::vector<Slot>& slots, size_t size) {
  const std::vector<Slot> old = std::move(slots);
  slots.assign(size, {});
  for (const Slot& slot : old)
    if (slot.number != 0) put(slots, slot);
}

// With ends {3, 7}, title 2 is the 4 bytes from 3; title 1 has no end before it.
std::string_view title_number(const TitleTable& table, size_t number) {
  const size_t start = number == 1 ? 0 : table.ends[number - 2];
  return std::string_view(table.text).substr(start, table.ends[number - 1] - start);
}

// The number of the table's title that is this one, or 0. The hash is compared first, so that a
// title's bytes are seldom looked at but for the one that matches.
size_t number_of(const TitleTable& table, std::string_view title, uint32_t hash) {
  if (table.ends.empty()) return 0;
  const size_t mask = table.slots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = table.slots[at];
    if (slot.number == 0) return 0;
    if (slot.hash == hash && title_number(table, slot.number) == title) return slot.number;
  }
}

}  // namespace

void reserve_titles(TitleTable& table, size_t count) {
  // Reserved memory costs nothing until it is used; growing would copy all and touch twice as much.
  table.text.reserve(count * list_index_layout::title.width);
  table.ends.reserve(count);
  size_t size = 16;
  while (size < 2 * count) size *= 2;
  if (size > table.slots.size()) rehash(table.slots, size);
}

bool take_title(TitleTable& table, std::string_view title) {
  const auto hash = static_cast<uint32_t>(std::hash<std::string_view>{}(title));
  if (number_of(table, title, hash) != 0) return false;
  table.text += title;
  table.ends.push_back(static_cast<uint32_t>(table.text.size()));
  if (2 * table.ends.size() > table.slots.size()) rehash(table.slots, std::max<size_t>(16, 2 * table.slots.size()));
  put(table.slots, {static_cast<uint32_t>(table.ends.size()), hash});
  return true;
}

}  // namespace velmor
