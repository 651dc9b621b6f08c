#include "indexer/index_builder.h"

#include <optional>
#include <vector>

#include "indexer/index_view.h"
#include "indexer/list_name.h"
#include "indexer/list_record.h"
#include "kit/text/string_functions.h"
#include "platform/endings.h"
#include "platform/error_table.h"
#include "platform/files.h"

namespace velmor {
namespace {

struct ListLines {
  std::string first;
  std::string second;
};

std::string path_in(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// True when the door could open the list file by the name its record would hold; else the reason is
// reported and the file gets no record.
bool name_fits(const std::string& name, NamesSeen& seen, const BuildReports& reports) {
  std::optional<std::string> reason = name_unfit_for_record(name);
  if (!reason) {
    if (const std::optional<std::string> twin = earlier_case_twin(seen, name))
      reason = "the name differs from " + *twin + " only in case, and the door would open " + *twin + " for it";
  }
  if (!reason) return true;
  reports.notices << "Skipped " << name << ": " << *reason << '\n';
  return false;
}

// The first two lines of a list file, or nothing when the file gets no record; the reason is reported.
std::optional<ListLines> read_list_lines(const std::string& dir, const std::string& name, const BuildReports& reports,
                                         BuildOutcome& outcome) {
  std::vector<std::string> lines;
  try {
    lines = split_lines(read_file_start(path_in(dir, name), 2), 2);
  } catch (const RunTimeFailure& failure) {
    reports.errors << "velidx: cannot read " << name << ": " << error_text(failure.number) << '\n';
    ++outcome.unreadable;
    return std::nullopt;
  }
  if (lines.size() < 2) {
    reports.notices << "Skipped " << name << ": a list file needs a title line and a second line\n";
    return std::nullopt;
  }
  return ListLines{lines[0], trim_blanks(lines[1])};
}

// Reports a failure of the index; the run stops, as later records could not be written either.
void report_index_failure(const std::string& what, const std::string& index_path, const RunTimeFailure& failure,
                          const BuildReports& reports, BuildOutcome& outcome) {
  reports.errors << "velidx: cannot " << what << ' ' << index_path << ": " << error_text(failure.number) << '\n';
  outcome.index_failed = true;
}

}  // namespace

std::string data_path_from_command_line(std::string_view command_line) {
  std::string path = trim_blanks(upper_case(command_line));
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

BuildOutcome build_index(const std::string& list_dir, const std::string& index_path, const BuildReports& reports) {
  BuildOutcome outcome;
  const std::vector<std::string> names = list_directory(list_dir);
  if (names.empty()) {
    reports.errors << "velidx: no list files in " << list_dir << '\n';
    outcome.no_list_files = true;
    return outcome;
  }
  const auto say_waiting = [&] {
    reports.notices << "Waiting for " << index_path << ": another run of velidx is using it" << std::endl;
  };
  NamesSeen seen;
  seen.first_by_upper_case.reserve(names.size());
  std::optional<IndexView> index;
  for (const std::string& name : names) {
    if (!name_fits(name, seen, reports)) continue;
    const std::optional<ListLines> lines = read_list_lines(list_dir, name, reports, outcome);
    if (!lines) continue;
    ++outcome.read;
    try {
      if (!index) {
        index = load_index_view(index_path, say_waiting);
        index->titles.reserve(index->titles.size() + names.size());  // room for every list of the scan
      }
    } catch (const RunTimeFailure& failure) {
      report_index_failure("open", index_path, failure, reports, outcome);
      return outcome;
    }
    if (holds_title(*index, title_as_stored(lines->first))) continue;
    try {
      append_record(*index, list_record(name, lines->first, lines->second));
    } catch (const RunTimeFailure& failure) {
      report_index_failure("write to", index_path, failure, reports, outcome);
      return outcome;
    }
    ++outcome.appended;
  }
  reports.notices << outcome.read << (outcome.read == 1 ? " list" : " lists") << " read, " << outcome.appended
                  << " new\n";
  return outcome;
}

int exit_status(const BuildOutcome& outcome) {
  if (outcome.index_failed) return 2;
  return outcome.unreadable > 0 || outcome.no_list_files ? 1 : 0;
}

}  // namespace velmor
