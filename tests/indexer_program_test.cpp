// The velidx program as the sysop runs it: its command line, its messages and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "door/list_index.h"
#include "indexer/list_record.h"
#include "platform/files.h"
#include "support/indexer_run.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
namespace layout = list_index_layout;
using test::IndexerProgram;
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
  EXPECT_EQ(first.out + first.err, "");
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
  EXPECT_EQ(second.out, "Skipped tentrix.idx: a list file needs a title line and a second line\n");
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

}  // namespace
}  // namespace velmor
