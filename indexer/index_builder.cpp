#include "indexer/index_builder.h"

#include <optional>
#include <vector>

#include "indexer/index_view.h"
#include "indexer/list_folder.h"
#include "indexer/list_name.h"
#include "kit/text/string_functions.h"
#include "pure/error_table.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

// What the scan made of one list file: its two lines, or what is said instead of a record.
struct ListTaken {
  ListLines lines = {};     // views into the folder's buffer, when nothing is said
  std::string said = {};    // a notice or an error line, with its line end
  bool unreadable = false;  // `said` is an error: the file could not be read
};

// The folder's list file `n`, whose name the door could open from its record unless `refusal`.
ListTaken take_list(ListFolder& folder, size_t n, const NameRefusal* refusal) {
  const std::string_view name = folder.names[n];
  const auto skipped = [&](const std::string& reason) {
    return ListTaken{.said = "Skipped " + std::string(name) + ": " + reason + "\n"};
  };
  if (refusal) return skipped(refusal->reason);
  std::optional<ListLines> lines;
  try {
    lines = read_list_start(folder, n).lines;
  } catch (const RunTimeFailure& failure) {
    return {.said = "velidx: cannot read " + std::string(name) + ": " + error_text(failure.number) + "\n",
            .unreadable = true};
  }
  if (!lines) return skipped("a list file needs a title line and a second line");
  return {.lines = *lines};
}

// One run of the builder: where it reports, what it did, and the index once a list has reached the
// duplicate test.
struct Scan {
  const std::string& index_path;
  const BuildReports& reports;
  BuildOutcome outcome = {};
  std::optional<IndexView> index = {};
};

// Reports a failure of the index; the run stops, as later records could not be written either.
void report_index_failure(Scan& scan, const std::string& what, const RunTimeFailure& failure) {
  scan.reports.errors << "velidx: cannot " << what << ' ' << scan.index_path << ": " << error_text(failure.number)
                      << '\n';
  scan.outcome.index_failed = true;
}

// Runs a step that may write records to the index; false, with the failure reported, when they
// could not all be written. The run writes the records it has added before it says anything else,
// so that what it says is what it would say with each record written as soon as it was found: a
// write that fails is the last thing said, and no list after the record that failed is spoken of.
template <class Step>
bool index_written(Scan& scan, const Step& step) {
  if (!scan.index) return true;
  try {
    step(*scan.index);
  } catch (const RunTimeFailure& failure) {
    report_index_failure(scan, "write to", failure);
  }
  scan.outcome.appended = static_cast<int>(scan.index->written - scan.index->loaded);
  return !scan.outcome.index_failed;
}

}  // namespace

std::string data_path_from_command_line(std::string_view command_line) {
  std::string path = trim_blanks(upper_case(command_line));
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

BuildOutcome build_index(const std::string& list_dir, const std::string& index_path, const BuildReports& reports) {
  Scan scan{.index_path = index_path, .reports = reports};
  ListFolder folder = open_list_folder(list_dir);
  if (folder.names.empty()) {
    reports.errors << "velidx: no list files in " << list_dir << '\n';
    scan.outcome.no_list_files = true;
    return scan.outcome;
  }
  const auto say_waiting = [&] {
    reports.notices << "Waiting for " << index_path << ": another run of velidx is using it" << std::endl;
  };
  const auto write_what_was_added = [](IndexView& index) { write_new_records(index); };
  const std::vector<NameRefusal> refusals = name_refusals(folder.names);
  auto next_refusal = refusals.begin();
  for (size_t n = 0; n < folder.names.size(); ++n) {
    const bool refused = next_refusal != refusals.end() && next_refusal->name == n;
    const ListTaken list = take_list(folder, n, refused ? &*next_refusal++ : nullptr);
    if (!list.said.empty()) {
      if (!index_written(scan, write_what_was_added)) return scan.outcome;
      (list.unreadable ? reports.errors : reports.notices) << list.said;
      scan.outcome.unreadable += list.unreadable ? 1 : 0;
      continue;
    }
    ++scan.outcome.read;
    try {
      if (!scan.index) scan.index = load_index_view(index_path, say_waiting);
    } catch (const RunTimeFailure& failure) {
      report_index_failure(scan, "open", failure);
      return scan.outcome;
    }
    const auto add = [&](IndexView& index) { add_list(index, folder.names[n], list.lines.first, list.lines.second); };
    if (!index_written(scan, add)) return scan.outcome;
  }
  if (!index_written(scan, write_what_was_added)) return scan.outcome;
  const int read = scan.outcome.read;
  reports.notices << read << (read == 1 ? " list" : " lists") << " read, " << scan.outcome.appended << " new\n";
  return scan.outcome;
}

int exit_status(const BuildOutcome& outcome) {
  if (outcome.index_failed) return 2;
  return outcome.unreadable > 0 || outcome.no_list_files ? 1 : 0;
}

}  // namespace velmor
