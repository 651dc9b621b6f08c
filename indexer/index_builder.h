// The index builder: appends a record to the list index for every list file of the data path whose
// title the index does not hold yet, in the order of the directory search. Records are only ever
// appended, so a list keeps its number in the door's menu for good.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace velmor {

// The data path from the command line: leading blanks removed, upper-cased, blanks removed at both
// ends, and ending in "\". Empty when the command line holds nothing but blanks.
std::string data_path_from_command_line(std::string_view command_line);

// What one run did.
struct BuildOutcome {
  int read = 0;                // list files whose title and second line were read
  int appended = 0;            // records written
  int unreadable = 0;          // list files that could not be read (each reported, none indexed)
  bool index_failed = false;   // the index could not be opened or written; the run stopped there
  bool no_list_files = false;  // the data path holds no file or does not exist; the index is untouched
};

// Where the builder reports: skipped files on `notices`, failures on `errors`, one line each.
struct BuildReports {
  std::ostream& notices;
  std::ostream& errors;
};

// Scans the directory `list_dir` (a host path) and appends to the index at `index_path`, which is
// opened (and created when missing) only once a list file reaches the duplicate test, and from then
// on held, locked against other runs, to the end of the scan. A run that finds it locked says so on
// `notices` and waits for the other run to end. A finished scan ends with its count on `notices`:
// "12 lists read, 3 new".
BuildOutcome build_index(const std::string& list_dir, const std::string& index_path, const BuildReports& reports);

// 0 when the run finished without a failure; 1 when some list files could not be read (the others
// were indexed) or there were none; 2 when the index could not be opened or written.
int exit_status(const BuildOutcome& outcome);

}  // namespace velmor
