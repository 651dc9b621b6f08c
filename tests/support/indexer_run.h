// Runs of the index builder inside a test: a fresh directory with lists/ for the list files and
// door/ where the index lives, helpers that write lists and read the index's records, and the velidx
// program started in door/ as the sysop starts it.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "indexer/index_builder.h"
#include "support/temp_dir.h"

namespace velmor::test {

// The record the builder makes for a list file, as a string to compare with the index's bytes.
std::string list_record(std::string_view name, std::string_view first_line, std::string_view second_line);

// The in-process builder over lists/, with the index in door/.
class IndexBuilderRun : public ::testing::Test {
 protected:
  void SetUp() override;

  std::filesystem::path lists() const { return root / "lists"; }
  std::filesystem::path door() const { return root / "door"; }
  std::string index_path() const;

  static void write_file(const std::filesystem::path& path, const std::string& bytes);
  // A list file with CR LF line ends: its title, its second line and one entry.
  void write_list(const std::string& name, const std::string& first, const std::string& second = "Second line") const;
  // `count` lists named prefix00001.lst and on in the folder (made when missing), each titled "Title
  // of" and its name; their names in order.
  std::vector<std::string> write_numbered_lists(const std::filesystem::path& folder, const std::string& prefix,
                                                int count) const;
  // The index's bytes; empty when there is no index.
  std::string index_bytes() const;
  // Record `number` (from 1) of the index.
  std::string record(int number) const;

  BuildOutcome build();

  TempDir temp;
  const std::filesystem::path root = temp.path;
  std::ostringstream notices, errors;
};

// What a run of the program left.
struct ProgramRun {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out, err;
};

// How a test starts velidx.
struct Launch {
  std::vector<std::string> args = {};
  std::vector<std::pair<std::string, std::string>> env = {};  // set on top of the test's own environment
  int64_t file_size_limit = -1;                               // RLIMIT_FSIZE in bytes, when not negative
  int stdout_fd = -1;  // where standard output goes, when set (else a file read by finish)
};

// The velidx program, run in door/.
class IndexerProgram : public IndexBuilderRun {
 protected:
  // Starts velidx; `tag` names the files below the test directory that take its output.
  pid_t start(const Launch& launch, const std::string& tag = "run") const;
  // Waits for the run started under `tag` to end.
  ProgramRun finish(pid_t pid, const std::string& tag = "run") const;
  ProgramRun run(const Launch& launch) const { return finish(start(launch)); }
};

}  // namespace velmor::test
