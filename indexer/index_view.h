// What the builder keeps of the list index during a run: the index held open and locked against
// other runs, the titles of its records, read once, and the records the run adds, which are
// written many at a time rather than one by one.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "indexer/title_table.h"
#include "platform/locked_file.h"

namespace velmor {

struct IndexView {
  LockedFile file;        // open and locked until the view ends
  size_t loaded = 0;      // how many whole records the file held when it was read
  size_t written = 0;     // how many it holds now: those and the ones written since
  std::string unwritten;  // the records added since the last write
  TitleTable titles;      // the title of every record: the file's and the added ones
  // The title that the read one past the last whole record yields: a partial last record with zero
  // bytes for what is missing, or 80 zero bytes. The duplicate test compares it too.
  std::string tail_title;
};

// Opens and locks the index at the path (a missing index is created empty) and reads it, a piece at
// a time. When another run holds the index, `on_wait` is called once and the read waits until that
// run ends. Failures raise RunTimeFailure.
IndexView load_index_view(const std::string& index_path, const std::function<void()>& on_wait);

// Makes the record of the list file and adds it to the view, unless a record (or the read past the
// last whole one) has its title. The added records are written by write_new_records, which this
// calls itself once they fill a write (256 records, 44 KiB), and so may raise its failure.
void add_list(IndexView& view, std::string_view name, std::string_view first_line, std::string_view second_line);

// Writes the records added since the last write, from the end of the whole records on (over a
// partial one), in one write where the file takes them all. When it does not (a full disk), the
// file is cut back to the last whole record, so that none stays in part, and the failure is
// raised; `written` counts the records that stay either way. Signals that would end the program
// wait until the write is done, so that neither can a Ctrl-C or a hang-up leave part of a record.
void write_new_records(IndexView& view);

}  // namespace velmor
