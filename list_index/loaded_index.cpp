#include "list_index/loaded_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>

#include "kit/text/string_functions.h"
#include "platform/files.h"

namespace velmor {
namespace {

using namespace list_index_layout;

constexpr ListIndexField kept_fields[] = {file_name, title};
constexpr size_t fields_an_entry = std::size(kept_fields);

void add_record(ListIndex& index, std::string_view record) {
  for (const ListIndexField field : kept_fields) {
    index.fields += without_end_blanks(field_of(record, field));
    // Past 4 GB of names and titles the door is out of memory in any case.
    if (index.fields.size() > UINT32_MAX) throw std::bad_alloc();
    index.ends.push_back(static_cast<uint32_t>(index.fields.size()));
  }
}

// Adds the whole records at the start of the bytes; what is left is less than a record.
std::string_view add_whole_records(ListIndex& index, std::string_view bytes) {
  for (; bytes.size() >= record_size; bytes.remove_prefix(record_size)) add_record(index, bytes.substr(0, record_size));
  return bytes;
}

// The door has always read one record past the last whole one: the partial record, or none, with
// zero bytes for what the file does not hold. It counts unless it starts with a zero byte.
void finish(ListIndex& index, std::string_view partial, size_t length) {
  std::string last(partial);
  last.resize(record_size, '\0');
  add_record(index, last);
  const size_t whole = length / record_size;
  index.entry_count = static_cast<int>(whole) + (last[0] != '\0' ? 1 : 0);
  const auto slots = static_cast<size_t>(std::nearbyint(static_cast<double>(length) / record_size + 1)) + 1;
  index.slot_count = std::max(slots, whole + 2);
}

std::string field_of_entry(const ListIndex& index, size_t k, size_t which) {
  const size_t width = kept_fields[which].width;
  const size_t at = (k - 1) * fields_an_entry + which;
  if (k == 0 || at >= index.ends.size()) return std::string(width, '\0');
  const size_t start = at == 0 ? 0 : index.ends[at - 1];
  std::string field = index.fields.substr(start, index.ends[at] - start);
  field.resize(width, ' ');
  return field;
}

}  // namespace

std::string entry_name(const ListIndex& index, size_t k) { return field_of_entry(index, k, 0); }

std::string entry_title(const ListIndex& index, size_t k) { return field_of_entry(index, k, 1); }

ListIndex list_index_of(std::string_view bytes) {
  ListIndex index;
  finish(index, add_whole_records(index, bytes), bytes.size());
  return index;
}

ListIndex load_list_index(const std::string& path) {
  ListIndex index;
  size_t length = 0;
  std::string partial;
  // One open and one pass; every menu page then uses what was loaded.
  index.file = read_records_in_one_pass(path, record_size, [&](std::string_view piece, size_t file_length) {
    if (length == 0) {
      // Room for the whole file at once: a large index is then not copied as it grows, and pages
      // its blanks would have filled are never touched.
      const size_t records = file_length / record_size + 1;
      index.fields.reserve(records * (file_name.width + title.width));
      index.ends.reserve(records * fields_an_entry);
    }
    length += piece.size();
    partial = add_whole_records(index, piece);
  });
  finish(index, partial, length);
  return index;
}

}  // namespace velmor
