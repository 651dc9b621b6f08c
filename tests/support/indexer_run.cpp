/*
 * Gives tests a directory tree in which to build an index, either in this process through build()
 * or by running the velidx program. SetUp makes the two folders, the writers fill them with list
 * files, and the readers take the index back as raw bytes. For the program, start() forks and
 * sends its output to files named by a tag, and finish() needs the same tag to collect them with
 * the exit status.
 */
#include "support/indexer_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "list_index/record.h"
#include "platform/files.h"

extern char** environ;

namespace velmor::test {

namespace fs = std::filesystem;

// Passes the length explicitly, so a zero byte in the record does not cut the string short.
std::string list_record(std::string_view name, std::string_view first_line, std::string_view second_line) {
  const RecordBytes bytes = list_record_bytes(name, first_line, second_line);
  return std::string(bytes.data(), bytes.size());
}

void IndexBuilderRun::SetUp() {
  fs::create_directory(lists());
  fs::create_directory(door());
}

std::string IndexBuilderRun::index_path() const { return (door() / list_index_name).string(); }

void IndexBuilderRun::write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

std::string list_text(const std::string& first, const std::string& second) {
  return first + "\r\n" + second + "\r\n1. The first\r\n";
}

}  // namespace

void IndexBuilderRun::write_list(const std::string& name, const std::string& first, const std::string& second) const {
  write_file(lists() / name, list_text(first, second));
}

// With prefix "A" and a count of 2 this writes A00001.lst and A00002.lst. The zero padding makes
// name order match number order up to 99999.
std::vector<std::string> IndexBuilderRun::write_numbered_lists(const fs::path& folder, const std::string& prefix,
                                                               int count) const {
  fs::create_directories(folder);
  std::vector<std::string> names;
  for (int n = 1; n <= count; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", n);
    names.push_back(prefix + number + ".lst");
    write_file(folder / names.back(), list_text("Title of " + names.back(), "Second line"));
  }
  return names;
}

std::string IndexBuilderRun::index_bytes() const {
  return fs::exists(index_path()) ? read_file(index_path()) : std::string();
}

// Record 1 starts at byte 0 and record 2 at record_size. A number just past the last record gives
// an empty string, while one further on makes substr throw.
std::string IndexBuilderRun::record(int number) const {
  return index_bytes().substr(static_cast<size_t>(number - 1) * list_index_layout::record_size,
                              list_index_layout::record_size);
}

BuildOutcome IndexBuilderRun::build() { return build_index(lists().string(), index_path(), {notices, errors}); }

pid_t IndexerProgram::start(const Launch& launch, const std::string& tag) const {
  // Everything the child needs is made before the fork; after it, only calls that are safe there.
  std::vector<std::string> words = {VELMOR_BIN_DIR "/indexer/velidx"};
  words.insert(words.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> settings;
  for (char** e = environ; *e; ++e) settings.emplace_back(*e);
  for (const auto& [name, value] : launch.env) settings.push_back(name + "=" + value);
  // The pointers are taken only once words and settings are complete, because a growing vector
  // moves its strings and would leave earlier pointers dangling.
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  for (std::string& s : settings) envp.push_back(s.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const std::string dir = door().string();
  const std::string out = (root / (tag + ".out")).string();
  const std::string err = (root / (tag + ".err")).string();

  const pid_t pid = ::fork();
  if (pid == 0) {
    // The output files are opened before chdir, so a relative path would still be resolved from
    // the test's own directory.
    const int out_fd =
        launch.stdout_fd >= 0 ? launch.stdout_fd : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed step ends the child with 127, which finish() reports as the exit status. _exit
    // avoids flushing the stdio buffers copied from the test.
    if (::chdir(dir.c_str()) != 0 || out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0)
      ::_exit(127);
    // Zero is a real limit, and only a negative value means none. The limit survives the exec and
    // also covers the .out and .err files.
    if (launch.file_size_limit >= 0) {
      const rlim_t limit = static_cast<rlim_t>(launch.file_size_limit);
      const rlimit fsize{limit, limit};
      if (::setrlimit(RLIMIT_FSIZE, &fsize) != 0) ::_exit(127);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// A negative pid, from a failed fork, must not reach waitpid, where -1 means any child. A run
// ended by a signal gives status -1 but keeps its output; an output file that does not exist reads
// as empty.
ProgramRun IndexerProgram::finish(pid_t pid, const std::string& tag) const {
  int raw = 0;
  if (pid < 0 || ::waitpid(pid, &raw, 0) != pid) return {};
  const auto text = [&](const std::string& ending) {
    const fs::path file = root / (tag + ending);
    return fs::exists(file) ? read_file(file.string()) : std::string();
  };
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(".out"), text(".err")};
}

}  // namespace velmor::test
