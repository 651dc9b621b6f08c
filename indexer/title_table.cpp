#include "indexer/title_table.h"

#include <functional>

#include "door/list_index.h"
#include "indexer/list_record.h"

namespace velmor {
namespace {

std::string_view title_of(std::string_view records, size_t record) {
  return record_title(records.substr((record - 1) * list_index_layout::record_size, list_index_layout::record_size));
}

size_t record_with_title(const TitleTable& table, std::string_view records, std::string_view title, size_t hash) {
  return find_member(table, hash, [&](size_t record) { return title_of(records, record) == title; });
}

}  // namespace

bool holds_title(const TitleTable& table, std::string_view records, std::string_view title) {
  return record_with_title(table, records, title, std::hash<std::string_view>{}(title)) != 0;
}

void take_title(TitleTable& table, std::string_view records, size_t record) {
  const std::string_view title = title_of(records, record);
  const size_t hash = std::hash<std::string_view>{}(title);
  if (record_with_title(table, records, title, hash) == 0) add_member(table, record, hash);
}

}  // namespace velmor
