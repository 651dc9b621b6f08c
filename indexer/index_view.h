// What the builder keeps of the list index during a run: the index held open and locked against
// other runs, and its titles, read once and then kept in step with every record the builder appends,
// so that each duplicate test costs one look-up instead of a pass over the file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "platform/locked_file.h"

namespace velmor {

struct IndexView {
  LockedFile file;                         // open and locked until the view ends
  std::unordered_set<std::string> titles;  // record_title of every whole record in the file
  // The title that the read one past the last whole record yields: a partial last record with zero
  // bytes for what is missing, or 80 zero bytes. The duplicate test compares it too.
  std::string tail_title;
  int64_t next_record = 1;  // one past the last whole record: a partial record gets overwritten
};

// Opens and locks the index at the path (a missing index is created empty) and reads it. When
// another run holds the index, `on_wait` is called once and the read waits until that run ends.
// Failures raise RunTimeFailure.
IndexView load_index_view(const std::string& index_path, const std::function<void()>& on_wait);

// True when a record (or the read past the last whole one) has this title.
bool holds_title(const IndexView& view, const std::string& title);

// Writes the record as record next_record, whole and in one write, and takes it into the view. A
// record that cannot be written whole leaves nothing of itself in the index.
void append_record(IndexView& view, const std::string& record);

}  // namespace velmor
