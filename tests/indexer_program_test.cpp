// The velidx program as the sysop runs it: its command line, its messages and exit status, the index
// it leaves when a record does not fit on the disk, and runs beside other runs on the same index.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "list_index/record.h"
#include "platform/files.h"
#include "platform/locked_file.h"
#include "support/indexer_run.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
namespace layout = list_index_layout;
using test::IndexerProgram;
using test::list_record;
using test::ProgramRun;

TEST_F(IndexerProgram, EmptyCommandLineSaysSoAndLeavesTheIndexAlone) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"   "}}) {
    const ProgramRun r = run({.args = args});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Missing path to data files\n");  // not a terminal: no clearing sequence
    EXPECT_EQ(r.err, "");
  }
  EXPECT_FALSE(fs::exists(index_path()));
}

TEST_F(IndexerProgram, UpperCasedDosPathFindsTheLowerCaseDirectory) {
  write_list("tt0512.95", "   top ten signs   ");
  write_list("list01.a", "Top Ten Modems");
  const std::vector<std::pair<std::string, std::string>> drive = {{"VELMOR_DRIVE_C", root.string()}};
  const ProgramRun first = run({.args = {"c:\\lists"}, .env = drive});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out + first.err, "2 lists read, 2 new\n");
  EXPECT_EQ(index_bytes(), list_record("list01.a", "Top Ten Modems", "Second line") +
                               list_record("tt0512.95", "top ten signs", "Second line"));
  // The same data path with its backslash written out: nothing new.
  const std::string before = index_bytes();
  EXPECT_EQ(run({.args = {"C:\\LISTS\\"}, .env = drive}).status, 0);
  EXPECT_EQ(index_bytes(), before);
}

TEST_F(IndexerProgram, DataPathThatIsTheCurrentDirectoryScansTheIndexToo) {
  write_file(door() / "velmor.cfg", "C:\\BBS\\DOOR.SYS\r\nMy Board\r\n");
  EXPECT_EQ(run({.args = {"."}}).status, 0);
  EXPECT_EQ(index_bytes(), list_record("velmor.cfg", "C:\\BBS\\DOOR.SYS", "My Board"));
  // Now the index itself is one of the files; it has no line end, so it is no list.
  const ProgramRun second = run({.args = {"."}});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, "Skipped tentrix.idx: a list file needs a title line and a second line\n1 list read, 0 new\n");
  EXPECT_EQ(index_bytes().size(), layout::record_size);
}

TEST_F(IndexerProgram, IndexThatCannotBeWrittenIsAFailure) {
  write_list("a.lst", "Alpha");
  fs::create_directory(door() / list_index_name);
  const ProgramRun r = run({.args = {lists().string()}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velidx: cannot open tentrix.idx: Path/File access error\n");
}

TEST_F(IndexerProgram, DataPathWithoutListFilesIsSaidOnStandardErrorWithStatusOne) {
  fs::create_directory(lists() / "old");  // a sub-folder is no list file
  const std::vector<std::pair<std::string, std::string>> cases = {
      {lists().string(), lists().string() + "/"},
      {(root / "missing").string(), root.string() + "/MISSING/"},  // the upper-cased path, as searched
  };
  for (const auto& [data_path, searched] : cases) {
    const ProgramRun r = run({.args = {data_path}});
    EXPECT_EQ(r.status, 1) << data_path;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "velidx: no list files in " + searched + "\n");
  }
  EXPECT_FALSE(fs::exists(index_path()));
}

// The record of a list titled "Title of" and its name, as the tests here write them.
std::string new_record(const std::string& name) { return list_record(name, "Title of " + name, "Second line"); }

std::string new_records(const std::vector<std::string>& names) {
  std::string records;
  for (const std::string& name : names) records += new_record(name);
  return records;
}

TEST_F(IndexerProgram, RecordThatDoesNotFitUnderTheFileSizeLimitLeavesNothingOfItself) {
  const std::string kept = list_record("KEPT.LST", "Kept", "");
  const std::string partial = list_record("CUT.LST", "Cut short", "").substr(0, 100);
  struct LimitCase {
    const char* label;
    std::string before;  // the index before the run
    int64_t limit;       // the file-size limit in bytes (it bounds the files taking the output too)
    std::string after;   // the index after the run that fails
  };
  const std::vector<LimitCase> cases = {
      {"inside the third record", "", 2 * 176 + 100, new_records({"a.lst", "b.lst"})},
      {"at the third record's start", "", 2 * 176, new_records({"a.lst", "b.lst"})},
      {"inside the first record", "", 100, ""},
      {"inside a partial record being overwritten", kept + partial, 176 + 50, kept},
      {"past a partial record being overwritten", kept + partial, 176 + 150, kept},
  };
  for (const char* name : {"a.lst", "b.lst", "c.lst"}) write_list(name, std::string("Title of ") + name);
  for (const LimitCase& c : cases) {
    write_file(index_path(), c.before);
    const ProgramRun cut = run({.args = {lists().string()}, .file_size_limit = c.limit});
    EXPECT_EQ(cut.status, 2) << c.label;
    EXPECT_EQ(cut.err, "velidx: cannot write to tentrix.idx: Disk Full\n") << c.label;
    EXPECT_EQ(index_bytes(), c.after) << c.label;
    // With room again, the next run writes what was missing, in order.
    const ProgramRun again = run({.args = {lists().string()}});
    EXPECT_EQ(again.status, 0) << c.label;
    const std::string whole_before = c.before.substr(0, c.before.size() / 176 * 176);
    EXPECT_EQ(index_bytes(), whole_before + new_records({"a.lst", "b.lst", "c.lst"})) << c.label;
  }
}

// A run of many new lists writes them many at a time; a write that the limit cuts short keeps the
// whole records before it, written earlier or in the same write, and the next run adds the rest.
TEST_F(IndexerProgram, ManyNewRecordsCutShortStayWholeAndInOrder) {
  const std::string all = new_records(write_numbered_lists(lists(), "tt", 700));
  for (const size_t whole : {size_t{256}, size_t{300}, size_t{512}, size_t{600}}) {
    fs::remove(index_path());
    const ProgramRun cut =
        run({.args = {lists().string()}, .file_size_limit = static_cast<int64_t>(whole * 176 + 100)});
    EXPECT_EQ(cut.status, 2) << whole;
    EXPECT_EQ(cut.err, "velidx: cannot write to tentrix.idx: Disk Full\n") << whole;
    EXPECT_EQ(index_bytes(), all.substr(0, whole * 176)) << whole;
    EXPECT_EQ(run({.args = {lists().string()}}).out, "700 lists read, " + std::to_string(700 - whole) + " new\n");
    EXPECT_EQ(index_bytes(), all) << whole;
  }
}

// The records of a run go to the index together, yet the run says what it would say with each
// written as soon as it was found: nothing about a list after the one whose record did not fit.
TEST_F(IndexerProgram, RunSaysNothingOfTheListsAfterTheRecordThatDidNotFit) {
  write_list("a.lst", "Title of a.lst");
  write_list("b.lst", "Title of b.lst");
  write_file(lists() / "c.lst", "Only a title\r\n");
  write_list("d.lst", "Title of d.lst");
  struct SaidCase {
    const char* label;
    int64_t limit;  // the file-size limit in bytes
    std::string out;
    std::string after;  // the index after the run
  };
  const std::vector<SaidCase> cases = {
      {"inside the record of b, before c", 176 + 100, "", new_records({"a.lst"})},
      {"inside the record of d, after c", 2 * 176 + 100,
       "Skipped c.lst: a list file needs a title line and a second line\n", new_records({"a.lst", "b.lst"})},
  };
  for (const SaidCase& c : cases) {
    fs::remove(index_path());
    const ProgramRun r = run({.args = {lists().string()}, .file_size_limit = c.limit});
    EXPECT_EQ(r.status, 2) << c.label;
    EXPECT_EQ(r.out, c.out) << c.label;
    EXPECT_EQ(r.err, "velidx: cannot write to tentrix.idx: Disk Full\n") << c.label;
    EXPECT_EQ(index_bytes(), c.after) << c.label;
  }
}

// A small file system of its own mounted on a folder for one test, where the test may mount one.
struct SmallFileSystem {
  std::string dir;
  bool mounted = false;
  SmallFileSystem(const fs::path& on, const char* size) : dir(on.string()) {
    mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, size) == 0;
  }
  ~SmallFileSystem() {
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
  }
};

// Takes up every free block of the file system that holds the path.
void fill_up(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

TEST_F(IndexerProgram, FullDiskLeavesNoPartOfTheRecordThatDidNotFit) {
  const SmallFileSystem disk(door(), "size=64k");
  if (!disk.mounted) GTEST_SKIP() << "no small file system can be mounted here";
  // 23 records fill 4048 bytes of the index's first 4096-byte block; the 24th needs a second block.
  std::string before;
  for (int n = 1; n <= 23; ++n)
    before += list_record("OLD" + std::to_string(n) + ".LST", "Old " + std::to_string(n), "");
  write_file(index_path(), before);
  fill_up(door() / "filler");
  write_list("new.lst", "Title of new.lst");

  const ProgramRun full = run({.args = {lists().string()}});
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.err, "velidx: cannot write to tentrix.idx: Disk Full\n");
  EXPECT_EQ(index_bytes(), before);

  fs::remove(door() / "filler");
  EXPECT_EQ(run({.args = {lists().string()}}).status, 0);
  EXPECT_EQ(index_bytes(), before + new_record("new.lst"));
}

// Reads up to and with the next line end, or to the end of the stream.
std::string read_line(int fd) {
  std::string line;
  char c;
  while (::read(fd, &c, 1) == 1) {
    line += c;
    if (c == '\n') break;
  }
  return line;
}

const std::string waiting_notice = "Waiting for tentrix.idx: another run of velidx is using it\n";

TEST_F(IndexerProgram, RunThatFindsTheIndexLockedSaysSoAndWaitsForIt) {
  const std::string kept = list_record("KEPT.LST", "Kept", "");
  write_file(index_path(), kept);
  write_list("a.lst", "Title of a.lst");
  // The test holds the index as another run of velidx would.
  std::optional<LockedFile> other_run = open_locked(index_path(), [] { ADD_FAILURE() << "the index was locked"; });

  int out[2];
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  const pid_t pid = start({.args = {lists().string()}, .stdout_fd = out[1]});
  ::close(out[1]);
  EXPECT_EQ(read_line(out[0]), waiting_notice);
  EXPECT_EQ(index_bytes(), kept);  // nothing written while it waits

  other_run.reset();
  EXPECT_EQ(read_line(out[0]), "1 list read, 1 new\n");  // nothing more said than what it did
  ::close(out[0]);
  const ProgramRun r = finish(pid);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(index_bytes(), kept + new_record("a.lst"));
}

TEST_F(IndexerProgram, TwoRunsStartedTogetherGiveEveryListExactlyOneRecord) {
  // Two runs over one folder (a cron job and the sysop), and over two folders (two sysops); either
  // run may take the index first, and it appends all its lists before the other appends any.
  const std::string first_lists = new_records(write_numbered_lists(lists(), "tt", 3000));
  const std::string other_lists = new_records(write_numbered_lists(root / "more", "mo", 3000));
  struct TwoRuns {
    const char* label;
    fs::path first, second;
    std::vector<std::string> outcomes;  // the index either way round
  };
  const std::vector<TwoRuns> cases = {
      {"one folder", lists(), lists(), {first_lists}},
      {"two folders", lists(), root / "more", {first_lists + other_lists, other_lists + first_lists}},
  };
  for (const TwoRuns& c : cases) {
    fs::remove(index_path());
    const pid_t first = start({.args = {c.first.string()}}, "first");
    const pid_t second = start({.args = {c.second.string()}}, "second");
    int appended = 0;
    for (const auto& [pid, tag] : {std::pair{first, "first"}, std::pair{second, "second"}}) {
      const ProgramRun r = finish(pid, tag);
      EXPECT_EQ(r.status, 0) << c.label << ", " << tag;
      EXPECT_EQ(r.err, "") << c.label << ", " << tag;
      const std::string said = r.out.rfind(waiting_notice, 0) == 0 ? r.out.substr(waiting_notice.size()) : r.out;
      const std::string prefix = "3000 lists read, ";
      ASSERT_EQ(said.rfind(prefix, 0), 0u) << c.label << ", " << tag << ": " << r.out;
      appended += std::stoi(said.substr(prefix.size()));
    }
    EXPECT_EQ(appended * layout::record_size, c.outcomes.back().size()) << c.label << ": the runs' own counts";
    const std::string bytes = index_bytes();
    EXPECT_EQ(bytes.size(), c.outcomes.back().size()) << c.label;
    const bool one_record_each = std::find(c.outcomes.begin(), c.outcomes.end(), bytes) != c.outcomes.end();
    EXPECT_TRUE(one_record_each) << c.label;
  }
}

}  // namespace
}  // namespace velmor
