#include "indexer/title_table.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "door/list_index.h"
#include "indexer/list_record.h"

namespace velmor {
namespace {

std::string_view title_of(std::string_view records, size_t record) {
  return record_title(records.substr((record - 1) * list_index_layout::record_size, list_index_layout::record_size));
}

// The slot that holds the title, or the empty slot where it would go.
size_t slot_for(const TitleTable& table, std::string_view records, std::string_view title, size_t hash) {
  const size_t mask = table.slots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const TitleTable::Slot& slot = table.slots[at];
    if (slot.record == 0 || (slot.hash == hash && title_of(records, slot.record) == title)) return at;
  }
}

void rehash(TitleTable& table, size_t size) {
  const std::vector<TitleTable::Slot> old = std::move(table.slots);
  table.slots.assign(size, {});
  const size_t mask = size - 1;
  for (const TitleTable::Slot& slot : old) {
    if (slot.record == 0) continue;
    size_t at = slot.hash & mask;
    while (table.slots[at].record != 0) at = (at + 1) & mask;
    table.slots[at] = slot;
  }
}

}  // namespace

void reserve_titles(TitleTable& table, size_t count) {
  size_t size = 16;
  while (size < 2 * count) size *= 2;
  if (size > table.slots.size()) rehash(table, size);
}

bool holds_title(const TitleTable& table, std::string_view records, std::string_view title) {
  if (table.used == 0) return false;
  const size_t hash = std::hash<std::string_view>{}(title);
  return table.slots[slot_for(table, records, title, hash)].record != 0;
}

void take_title(TitleTable& table, std::string_view records, size_t record) {
  if (2 * (table.used + 1) > table.slots.size()) rehash(table, std::max<size_t>(16, 2 * table.slots.size()));
  const std::string_view title = title_of(records, record);
  const size_t hash = std::hash<std::string_view>{}(title);
  TitleTable::Slot& slot = table.slots[slot_for(table, records, title, hash)];
  if (slot.record != 0) return;
  slot = {record, hash};
  ++table.used;
}

}  // namespace velmor
