/*
 * Checks the file layer on real files in temporary folders: splitting text into lines, finding the
 * host file for a DOS path, and reading, writing, appending, replacing and listing. Failures are
 * expected as RunTimeFailure with a DOS error number, which the tests catch and compare. Links, a
 * FIFO and a file without write permission are made with system calls, since the outcome depends
 * on what the name really stands for. The path tests keep drive variables in a map of their own
 * instead of the process environment.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_path.h"
#include "pure/exit_and_failure.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

// A text and the lines expected from it, used both with and without a limit on their number.
struct LinesCase {
  std::string text;
  std::vector<std::string> lines;
};

TEST(SplitLines, EveryLineEndReadsAlike) {
  // CR LF counts as one line end, so two of them give two empty lines and not four. A last line
  // needs no line end, and a final line end starts no further line. The byte 0x1A, the DOS
  // end-of-file mark, ends the text, so a description stored after it is not read as a line.
  const std::vector<LinesCase> cases = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\nb", {"a", "", "b"}},
      {"last\r\n\x1a", {"last"}},
      {"art\x1b[s\x1aSAUCE00 description", {"art\x1b[s"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

// The first lines alone, as velidx takes a list's title and second line.
TEST(SplitLines, TakesNoMoreThanAskedFor) {
  // The limit is a maximum: a text that runs out or reaches 0x1A earlier gives fewer lines, as in
  // the last case, where only the title comes back. Empty lines count towards the two.
  const std::vector<LinesCase> cases = {
      {"", {}},
      {"title", {"title"}},
      {"title\r\nsecond", {"title", "second"}},
      {"title\r\nsecond\r\n10. one\r\n9. two\r\n", {"title", "second"}},
      {"title\rsecond\rthird", {"title", "second"}},
      {"\r\n\r\nthird", {"", ""}},
      {"title\r\n\x1asecond\r\n", {"title"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_lines(c.text, 2), c.lines) << c.text;
}

class DosPath : public ::testing::Test {
 protected:
  TempDir dir;
  // The transparent comparison lets the map be searched with a string_view without building a
  // string first.
  std::map<std::string, std::string, std::less<>> env;
  // Reads the map at the time of the call, so a test can set a drive after the fixture is built. A
  // name not in the map gives nullopt, which stands for an unset variable.
  EnvLookup lookup = [this](std::string_view name) -> std::optional<std::string> {
    const auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  std::string root() const { return dir.path.string(); }
};

TEST_F(DosPath, DriveMapsAndUpperCaseFindsLowerCase) {
  dir.write("bbs/node1/door.sys", "x");
  env["VELMOR_DRIVE_C"] = root();
  EXPECT_EQ(host_path("C:\\BBS\\NODE1\\DOOR.SYS", lookup), root() + "/bbs/node1/door.sys");
  EXPECT_EQ(host_path("c:/Bbs/Node1/Door.Sys", lookup), root() + "/bbs/node1/door.sys");
  // The closing backslash is kept as a slash, so a folder path can still have a file name added to
  // it.
  EXPECT_EQ(host_path("C:\\BBS\\", lookup), root() + "/bbs/");
}

// The lower-case form is tried before the folder is read, which a folder of many lists makes slow.
TEST_F(DosPath, ExactNameWinsThenLowerCaseThenFirstInNameOrder) {
  // Three folders whose names differ only in case, so the test needs a file system that tells case
  // apart.
  dir.write("Lists/a", "x");
  dir.write("lists/b", "x");
  dir.write("LISTS/c", "x");
  dir.write("Notes/a", "x");
  dir.write("NOTES/b", "x");
  env["VELMOR_DRIVE_D"] = root();
  EXPECT_EQ(host_path("D:\\lists\\b", lookup), root() + "/lists/b");
  // "LISTS" would sort before "lists", so this result shows that the lower-case form is tried
  // ahead of the name order.
  EXPECT_EQ(host_path("D:\\LiStS\\x", lookup), root() + "/lists/x");
  EXPECT_EQ(host_path("D:\\NoTeS\\x", lookup), root() + "/NOTES/x");  // no "notes": "NOTES" sorts first
}

// Where nothing matches, the parts keep their capitals, so a file created under this path gets the
// name as the caller wrote it.
TEST_F(DosPath, NewNamesAreKeptAsWritten) {
  env["VELMOR_DRIVE_C"] = root();
  EXPECT_EQ(host_path("C:\\NEW\\FILE.TXT", lookup), root() + "/NEW/FILE.TXT");
}

TEST_F(DosPath, WithinAHostFolderOnlyTheRestIsMatched) {
  dir.write("Lists/sub/a.txt", "x");
  // The host folder may come with or without a closing slash; either way one slash stands before
  // the rest.
  EXPECT_EQ(host_path_within(root() + "/Lists", "SUB\\A.TXT"), root() + "/Lists/sub/a.txt");
  EXPECT_EQ(host_path_within(root() + "/Lists/", "sub/NEW.TXT"), root() + "/Lists/sub/NEW.TXT");
  EXPECT_EQ(host_path_within(root() + "/lists/", "A.TXT"), root() + "/lists/A.TXT");  // the folder is taken as given
}

TEST_F(DosPath, UnmappedDriveStartsAtTheRootAndRelativePathsStayRelative) {
  // The map is empty here, so drive Z has no folder and its letter is simply dropped.
  EXPECT_EQ(host_path("Z:\\NO\\SUCH\\PLACE", lookup), "/NO/SUCH/PLACE");
  EXPECT_EQ(host_path("TAMBLN.ERR", lookup), "TAMBLN.ERR");
}

TEST(Files, ReplacingALinkedFileReplacesItsTargetAndKeepsTheLink) {
  TempDir dir;
  dir.write("node1/door.sys", "old\r\n");
  const std::string link = (dir.path / "door.sys").string();
  ASSERT_EQ(::symlink((dir.path / "node1" / "door.sys").c_str(), link.c_str()), 0);
  // Renaming a new file over the link itself would leave a plain file there and the old text in
  // node1, which the checks below would show.
  replace_file(link, "new\r\n");
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and report the target.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.read("node1/door.sys"), "new\r\n");
}

TEST(Files, RecordsReadPastTheEndAsZeroBytesAndWritesNeverTruncate) {
  TempDir dir;
  const std::string path = (dir.path / "users").string();
  // Records count from 1 and the length is given with each call, so record 3 of length 10 would
  // begin at byte 20.
  Record missing = read_record(path, 3, 10);  // a missing file is created empty
  EXPECT_EQ(missing.bytes_read, 0u);
  EXPECT_EQ(missing.bytes, std::string(10, '\0'));
  // Record 2 of ten bytes fills bytes 10 to 19, which makes the file 20 long although record 1 was
  // not yet written.
  write_record(path, 2, "0123456789");
  EXPECT_EQ(file_length_creating(path), 20);
  write_record(path, 1, "abcdefghij");
  EXPECT_EQ(read_file(path), "abcdefghij0123456789");
  // With length 15, record 2 begins at byte 15. Only five of the file's 20 bytes are left, and the
  // other ten come back as zeros.
  const Record partial = read_record(path, 2, 15);
  EXPECT_EQ(partial.bytes_read, 5u);
  EXPECT_EQ(partial.bytes, std::string("56789") + std::string(10, '\0'));
}

// Run as a user who may read the file but not write it.
TEST(Files, ARecordFileThatMayOnlyBeReadIsStillRead) {
  TempDir dir;
  dir.write("tentrix.idx", "0123456789");
  const std::string path = (dir.path / "tentrix.idx").string();
  ::chmod(dir.path.c_str(), 0755);
  ::chmod(path.c_str(), 0444);
  // Both calls create a missing file, so they have to manage without write access when the file is
  // already there.
  const auto read_only = [&] { return file_length_creating(path) == 10 && read_record(path, 1, 4).bytes == "0123"; };
  // A child process gives up its rights for this, because root may write the file whatever its
  // mode says.
  EXPECT_EQ(test::run_in_child(read_only, {.as_nobody = true}), test::ChildResult::held);
}

TEST(Files, AMissingFileIsFileNotFoundAndAMissingFolderPathNotFound) {
  TempDir dir;
  const auto error_of = [](const std::string& path) {
    try {
      read_file(path);
    } catch (const RunTimeFailure& f) {
      return f.number;
    }
    // A read that succeeds gives 0, which differs from both expected numbers. The type is spelled
    // out because all returns of the lambda have to agree.
    return int16_t{0};
  };
  EXPECT_EQ(error_of((dir.path / "missing").string()), error_number::file_not_found);
  EXPECT_EQ(error_of((dir.path / "no-folder" / "file").string()), error_number::path_not_found);
  EXPECT_THROW(write_record((dir.path / "no-folder" / "users").string(), 1, "x"), RunTimeFailure);
}

// A FIFO where a list file, title screen or configuration file should be: no open may wait for a
// writer or reader on the other end, and none is a file.
TEST(Files, AFifoUnderAFileNameIsPathFileAccessAtOnce) {
  TempDir dir;
  const std::string fifo = (dir.path / "top10.lst").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // A use that waited for the other end of the FIFO would hang the test instead of failing it. The
  // name is stored with each use so that a failure tells which one it was.
  const std::vector<std::pair<const char*, std::function<void()>>> uses = {
      {"read_file", [&] { read_file(fifo); }},
      {"read_file_start", [&] { read_file_start(fifo, 2); }},
      {"read_record", [&] { read_record(fifo, 1, 10); }},
      {"file_length_creating", [&] { file_length_creating(fifo); }},
      {"write_record", [&] { write_record(fifo, 1, "x"); }},
      {"append_to_file", [&] { append_to_file(fifo, "x"); }},
      {"replace_file", [&] { replace_file(fifo, "x"); }},
  };
  for (const auto& [name, use] : uses) {
    try {
      use();
      ADD_FAILURE() << name << " did not fail";
    } catch (const RunTimeFailure& f) {
      EXPECT_EQ(f.number, error_number::path_file_access) << name;
    }
  }
  EXPECT_FALSE(file_exists(fifo));
}

// Appending refuses a link as the last part of the path, while replace_file follows one. The file
// that the link points to has to stay unchanged.
TEST(Files, TheErrorFileIsNeverAppendedThroughALinkPlantedInItsPlace) {
  TempDir dir;
  dir.write("node1/users", "keep me\n");
  const std::string error_file = (dir.path / "TAMBLN.ERR").string();
  ASSERT_EQ(::symlink((dir.path / "node1" / "users").c_str(), error_file.c_str()), 0);
  try {
    append_to_file(error_file, "Tamblin: ERROR #  53  in Line 30\r\n");
    ADD_FAILURE() << "appended through the link";
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, error_number::path_file_access);
  }
  EXPECT_EQ(dir.read("node1/users"), "keep me\n");

  const std::string plain = (dir.path / "node1" / "TAMBLN.ERR").string();
  // The first append creates the file and the second adds to its end.
  append_to_file(plain, "one\r\n");
  append_to_file(plain, "two\r\n");
  EXPECT_EQ(dir.read("node1/TAMBLN.ERR"), "one\r\ntwo\r\n");
}

// Names sort by byte value, so the capital A comes before b. Names that begin with a dot and
// subfolders are left out.
TEST(Files, DirectoryListsRegularFilesInNameOrder) {
  TempDir dir;
  dir.write("b.txt", "");
  dir.write("A.TXT", "");
  dir.write(".hidden", "");
  dir.write("sub/inner", "");
  std::filesystem::create_symlink(dir.path / "b.txt", dir.path / "c.lnk");
  std::filesystem::create_symlink(dir.path / "sub", dir.path / "d.lnk");
  std::filesystem::create_symlink(dir.path / "nowhere", dir.path / "e.lnk");
  // A link counts as what it points to: a file is listed, a folder or nothing is not.
  EXPECT_EQ(list_directory(dir.path.string()), (std::vector<std::string>{"A.TXT", "b.txt", "c.lnk"}));
  // A missing folder gives an empty list and not a failure, so a caller cannot tell it from an
  // empty folder.
  EXPECT_TRUE(list_directory((dir.path / "missing").string()).empty());
}

}  // namespace
}  // namespace velmor
