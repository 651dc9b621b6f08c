#include "indexer/index_builder.h"

#include <optional>

#include "indexer/index_view.h"
#include "indexer/list_folder.h"
#include "indexer/list_lines.h"
#include "indexer/list_name.h"
#include "kit/text/string_functions.h"
#include "platform/endings.h"
#include "platform/error_table.h"

namespace velmor {
namespace {

// What the scan made of one list file: its two lines, or what is said instead of a record.
struct ListTaken {
  ListLines lines = {};     // views into the folder's buffer, when nothing is said
  std::string said = {};    // a notice or an error line, with its line end
  bool unreadable = false;  // `said` is an error: the file could not be read
};

// Why the door could not open the list file by the name its record would hold, or nothing.
std::optional<std::string> name_refusal(const std::string& name, NamesSeen& seen) {
  if (std::optional<std::string> reason = name_unfit_for_record(name)) return reason;
  if (const std::optional<std::string> twin = earlier_case_twin(seen, name))
    return "the name differs from " + *twin + " only in case, and the door would open " + *twin + " for it";
  return std::nullopt;
}

ListTaken take_list(ListFolder& folder, const std::string& name, NamesSeen& seen) {
  if (const std::optional<std::string> reason = name_refusal(name, seen))
    return {.said = "Skipped " + name + ": " + *reason + "\n"};
  std::optional<ListLines> lines;
  try {
    lines = first_two_lines(read_list_start(folder, name));
  } catch (const RunTimeFailure& failure) {
    return {.said = "velidx: cannot read " + name + ": " + error_text(failure.number) + "\n", .unreadable = true};
  }
  if (!lines) return {.said = "Skipped " + name + ": a list file needs a title line and a second line\n"};
  return {.lines = *lines};
}

// Reports a failure of the index; the run stops, as later records could not be written either.
void report_index_failure(const std::string& what, const std::string& index_path, const RunTimeFailure& failure,
                          const BuildReports& reports, BuildOutcome& outcome) {
  reports.errors << "velidx: cannot " << what << ' ' << index_path << ": " << error_text(failure.number) << '\n';
  outcome.index_failed = true;
}

// Writes the records added since the last write; false, with the failure reported, when not all
// of them could be written. The run writes them before it says anything else and at its end, so
// that what it says is what it would say with each record written as it is found: a write that
// fails is the last thing said, and no list after the failed record is spoken of.
bool records_written(std::optional<IndexView>& index, const std::string& index_path, const BuildReports& reports,
                     BuildOutcome& outcome) {
  if (!index) return true;
  try {
    write_new_records(*index);
  } catch (const RunTimeFailure& failure) {
    report_index_failure("write to", index_path, failure, reports, outcome);
  }
  outcome.appended = static_cast<int>(index->written - index->loaded);
  return !outcome.index_failed;
}

}  // namespace

std::string data_path_from_command_line(std::string_view command_line) {
  std::string path = trim_blanks(upper_case(command_line));
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

BuildOutcome build_index(const std::string& list_dir, const std::string& index_path, const BuildReports& reports) {
  BuildOutcome outcome;
  ListFolder folder = open_list_folder(list_dir);
  if (folder.names.empty()) {
    reports.errors << "velidx: no list files in " << list_dir << '\n';
    outcome.no_list_files = true;
    return outcome;
  }
  const auto say_waiting = [&] {
    reports.notices << "Waiting for " << index_path << ": another run of velidx is using it" << std::endl;
  };
  NamesSeen seen;
  reserve_names(seen, folder.names.size());
  std::optional<IndexView> index;
  for (const std::string& name : folder.names) {
    const ListTaken list = take_list(folder, name, seen);
    if (!list.said.empty()) {
      if (!records_written(index, index_path, reports, outcome)) return outcome;
      (list.unreadable ? reports.errors : reports.notices) << list.said;
      outcome.unreadable += list.unreadable ? 1 : 0;
      continue;
    }
    ++outcome.read;
    try {
      if (!index) {
        index = load_index_view(index_path, say_waiting);
        reserve_members(index->titles, index->loaded + folder.names.size());  // room for every list of the scan
      }
    } catch (const RunTimeFailure& failure) {
      report_index_failure("open", index_path, failure, reports, outcome);
      return outcome;
    }
    add_list(*index, name, list.lines.first, list.lines.second);
  }
  if (!records_written(index, index_path, reports, outcome)) return outcome;
  reports.notices << outcome.read << (outcome.read == 1 ? " list" : " lists") << " read, " << outcome.appended
                  << " new\n";
  return outcome;
}

int exit_status(const BuildOutcome& outcome) {
  if (outcome.index_failed) return 2;
  return outcome.unreadable > 0 || outcome.no_list_files ? 1 : 0;
}

}  // namespace velmor
