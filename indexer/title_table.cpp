#include "indexer/title_table.h"

#include <functional>

#include "list_index/record.h"

namespace velmor {
namespace {

std::string_view title_number(const TitleTable& table, size_t number) {
  const size_t start = number == 1 ? 0 : table.ends[number - 2];
  return std::string_view(table.text).substr(start, table.ends[number - 1] - start);
}

size_t number_of(const TitleTable& table, std::string_view title, size_t hash) {
  return find_member(table.numbers, hash, [&](size_t number) { return title_number(table, number) == title; });
}

}  // namespace

void reserve_titles(TitleTable& table, size_t count) {
  // Reserved memory costs nothing until it is used; growing would copy all and touch twice as much.
  table.text.reserve(count * list_index_layout::title.width);
  table.ends.reserve(count);
  reserve_members(table.numbers, count);
}

bool take_title(TitleTable& table, std::string_view title) {
  const size_t hash = std::hash<std::string_view>{}(title);
  if (number_of(table, title, hash) != 0) return false;
  table.text += title;
  table.ends.push_back(static_cast<uint32_t>(table.text.size()));
  add_member(table.numbers, table.ends.size(), hash);
  return true;
}

}  // namespace velmor
