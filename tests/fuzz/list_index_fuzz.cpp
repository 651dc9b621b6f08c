// The list index loader on any file: every whole record is an entry, a partial last record is one
// more unless its first byte is a zero byte, and every slot up to the one past the last entry reads as its record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "list_index/loaded_index.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  using namespace velmor::list_index_layout;
  static const TempDir dir;
  const std::string_view file = fuzz::as_text(bytes, size);
  dir.write(list_index_name, file);

  const ListIndex index = load_list_index((dir.path / list_index_name).string());

  const size_t whole = file.size() / record_size;
  const bool partial_counts = file.size() % record_size != 0 && file[whole * record_size] != '\0';
  fuzz::require(index.entry_count == static_cast<int>(whole + (partial_counts ? 1 : 0)),
                "the entry count follows the partial-record rule");
  fuzz::require(index.slot_count > whole + 1, "the slots reach one past the last entry");
  for (size_t k = 1; k < index.slot_count; ++k) {
    fuzz::require(entry_name(index, k).size() == file_name.width && entry_title(index, k).size() == title.width,
                  "every slot holds a whole name and title");
    // What the file holds at the entry's record, zero bytes past its end.
    std::string record(file.substr(std::min(file.size(), (k - 1) * record_size), record_size));
    record.resize(record_size, '\0');
    fuzz::require(
        entry_name(index, k) == field_of(record, file_name) && entry_title(index, k) == field_of(record, title),
        "each entry holds its record's name and title");
  }
  return 0;
}
