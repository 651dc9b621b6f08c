#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/endings.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

struct LinesCase {
  std::string text;
  std::vector<std::string> lines;
};

TEST(SplitLines, EveryLineEndReadsAlike) {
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

class DosPath : public ::testing::Test {
 protected:
  TempDir dir;
  std::map<std::string, std::string, std::less<>> env;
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
  EXPECT_EQ(host_path("C:\\BBS\\", lookup), root() + "/bbs/");
}

TEST_F(DosPath, ExactNameWinsThenFirstInNameOrder) {
  dir.write("Lists/a", "x");
  dir.write("lists/b", "x");
  dir.write("LISTS/c", "x");
  env["VELMOR_DRIVE_D"] = root();
  EXPECT_EQ(host_path("D:\\lists\\b", lookup), root() + "/lists/b");
  EXPECT_EQ(host_path("D:\\LiStS\\x", lookup), root() + "/LISTS/x");  // "LISTS" sorts first
}

TEST_F(DosPath, NewNamesAreKeptAsWritten) {
  env["VELMOR_DRIVE_C"] = root();
  EXPECT_EQ(host_path("C:\\NEW\\FILE.TXT", lookup), root() + "/NEW/FILE.TXT");
}

TEST_F(DosPath, UnmappedDriveStartsAtTheRootAndRelativePathsStayRelative) {
  EXPECT_EQ(host_path("Z:\\NO\\SUCH\\PLACE", lookup), "/NO/SUCH/PLACE");
  EXPECT_EQ(host_path("TAMBLN.ERR", lookup), "TAMBLN.ERR");
}

TEST(Files, ReplaceKeepsTheOldFileWholeWhenTheNewOneCannotBeWritten) {
  TempDir dir;
  const std::string path = (dir.path / "door.sys").string();
  dir.write("door.sys", "old contents\r\n");
  ::chmod(path.c_str(), 0640);
  replace_file(path, "new contents\r\n");
  EXPECT_EQ(read_file(path), "new contents\r\n");
  struct stat st{};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the BBS's permissions stay

  dir.write("door.sys.new/blocker", "");  // the file beside it cannot be made
  EXPECT_THROW(replace_file(path, "lost"), RunTimeFailure);
  EXPECT_EQ(read_file(path), "new contents\r\n");
}

TEST(Files, ReplacingALinkedFileReplacesItsTargetAndKeepsTheLink) {
  TempDir dir;
  dir.write("node1/door.sys", "old\r\n");
  const std::string link = (dir.path / "door.sys").string();
  ASSERT_EQ(::symlink((dir.path / "node1" / "door.sys").c_str(), link.c_str()), 0);
  replace_file(link, "new\r\n");
  struct stat st{};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.read("node1/door.sys"), "new\r\n");
}

TEST(Files, RecordsReadPastTheEndAsZeroBytesAndWritesNeverTruncate) {
  TempDir dir;
  const std::string path = (dir.path / "users").string();
  Record missing = read_record(path, 3, 10);  // a missing file is created empty
  EXPECT_EQ(missing.bytes_read, 0u);
  EXPECT_EQ(missing.bytes, std::string(10, '\0'));
  write_record(path, 2, "0123456789");
  EXPECT_EQ(file_length_creating(path), 20);
  write_record(path, 1, "abcdefghij");
  EXPECT_EQ(read_file(path), "abcdefghij0123456789");
  const Record partial = read_record(path, 2, 15);
  EXPECT_EQ(partial.bytes_read, 5u);
  EXPECT_EQ(partial.bytes, std::string("56789") + std::string(10, '\0'));
}

// Run as a user who may read the file but not write it (the tests may run as root, who may write
// everything: the check then runs in a child that gives root up).
TEST(Files, ARecordFileThatMayOnlyBeReadIsStillRead) {
  TempDir dir;
  dir.write("tentrix.idx", "0123456789");
  const std::string path = (dir.path / "tentrix.idx").string();
  ::chmod(dir.path.c_str(), 0755);
  ::chmod(path.c_str(), 0444);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const bool ok = file_length_creating(path) == 10 && read_record(path, 1, 4).bytes == "0123";
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Files, AMissingFileIsFileNotFoundAndAMissingFolderPathNotFound) {
  TempDir dir;
  const auto error_of = [](const std::string& path) {
    try {
      read_file(path);
    } catch (const RunTimeFailure& f) {
      return f.number;
    }
    return int16_t{0};
  };
  EXPECT_EQ(error_of((dir.path / "missing").string()), error_number::file_not_found);
  EXPECT_EQ(error_of((dir.path / "no-folder" / "file").string()), error_number::path_not_found);
  EXPECT_THROW(write_record((dir.path / "no-folder" / "users").string(), 1, "x"), RunTimeFailure);
}

TEST(Files, DirectoryListsRegularFilesInNameOrder) {
  TempDir dir;
  dir.write("b.txt", "");
  dir.write("A.TXT", "");
  dir.write(".hidden", "");
  dir.write("sub/inner", "");
  EXPECT_EQ(list_directory(dir.path.string()), (std::vector<std::string>{"A.TXT", "b.txt"}));
  EXPECT_TRUE(list_directory((dir.path / "missing").string()).empty());
}

}  // namespace
}  // namespace velmor
