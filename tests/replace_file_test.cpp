// Rewriting a text drop file in a node folder as BBS packages leave them: writable or not, owned by
// the BBS's user, with links and folders planted beside the file, with further hard links, and with a
// disk that runs out of room (a link in place of the file is in files_test).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pure/exit_and_failure.h"
#include "platform/files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

const std::string old_text = "COM1:\n38400\n8\n1\n";
const std::string new_text = "COM1:\r\n38400\r\n8\r\n1\r\n";

struct stat stat_of(const std::filesystem::path& path) {
  struct stat st{};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Every name in the folder, hidden ones too, so that a temporary file left behind shows.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The error number replace_file raised, or 0.
int16_t failure_of_replace(const std::string& path, const std::string& text) {
  try {
    replace_file(path, text);
  } catch (const RunTimeFailure& f) {
    return f.number;
  }
  return 0;
}

struct NodeFolder {
  TempDir dir;
  std::filesystem::path node = dir.path / "node1";
  std::string door_sys = (node / "door.sys").string();
  NodeFolder() { dir.write("node1/door.sys", old_text); }
};

TEST(ReplaceFile, InAWritableFolderTheNewFileKeepsTheOwnerAndPermissionsAndNothingIsLeftBeside) {
  NodeFolder f;
  ::chmod(f.door_sys.c_str(), 0640);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(f.door_sys.c_str(), 1234, 1235), 0);  // the BBS's user, not the door's
  }
  replace_file(f.door_sys, new_text);
  EXPECT_EQ(f.dir.read("node1/door.sys"), new_text);
  const struct stat after = stat_of(f.door_sys);
  EXPECT_TRUE(S_ISREG(after.st_mode));
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 1235u);
  }
  EXPECT_EQ(names_in(f.node), std::vector<std::string>{"door.sys"});
}

// What an earlier version of the door, or someone else, left under the names a fixed temporary name
// would take: a link to a file elsewhere, and a folder.
TEST(ReplaceFile, NothingPlantedBesideTheFileIsWrittenThroughOrInTheWay) {
  NodeFolder f;
  f.dir.write("elsewhere/victim", "keep me\n");
  ASSERT_EQ(::symlink((f.dir.path / "elsewhere" / "victim").c_str(), (f.node / "door.sys.new").c_str()), 0);
  std::filesystem::create_directory(f.node / "DOOR.SYS.new");
  f.dir.write("node1/.door.sys.new", "stale\n");
  const std::vector<std::string> before = names_in(f.node);
  replace_file(f.door_sys, new_text);
  EXPECT_EQ(f.dir.read("node1/door.sys"), new_text);
  EXPECT_TRUE(S_ISREG(stat_of(f.door_sys).st_mode));
  EXPECT_EQ(f.dir.read("elsewhere/victim"), "keep me\n");
  EXPECT_TRUE(S_ISLNK(stat_of(f.node / "door.sys.new").st_mode));
  EXPECT_EQ(f.dir.read("node1/.door.sys.new"), "stale\n");
  EXPECT_EQ(names_in(f.node), before);
}

TEST(ReplaceFile, ADiskThatRunsOutOfRoomLeavesTheOldFileWholeAndNoTemporaryFile) {
  NodeFolder f;
  const auto write = [&] { return failure_of_replace(f.door_sys, new_text) != 0; };
  ASSERT_EQ(test::run_in_child(write, {.max_file_bytes = 8}), test::ChildResult::held);
  EXPECT_EQ(f.dir.read("node1/door.sys"), old_text);
  EXPECT_EQ(names_in(f.node), std::vector<std::string>{"door.sys"});
}

TEST(ReplaceFile, AFileWithFurtherHardLinksIsRewrittenInPlaceSoEveryNameSeesIt) {
  NodeFolder f;
  const std::filesystem::path other = f.dir.path / "door.sys.node1";
  std::filesystem::create_hard_link(f.door_sys, other);
  const ino_t inode = stat_of(f.door_sys).st_ino;
  replace_file(f.door_sys, new_text);
  EXPECT_EQ(stat_of(f.door_sys).st_ino, inode);
  EXPECT_EQ(f.dir.read("door.sys.node1"), new_text);
  EXPECT_EQ(names_in(f.node), std::vector<std::string>{"door.sys"});
}

// The folder and file rights a BBS package may give a door's user, tried as a user without root's
// rights. The folder and file belong to the test's user (root), as they belong to the BBS.
struct RightsCase {
  const char* name;
  mode_t folder_mode;
  mode_t file_mode;
  int16_t error;          // 0: written
  bool same_file_after;   // the file keeps its inode (rewritten in place, or not written)
  bool other_owner = false;  // the file belongs to someone else than the door's user
};

class ReplaceFileRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(ReplaceFileRights, AsAnotherUser) {
  const RightsCase& c = GetParam();
  // Only root can hand the door's user a file that belongs to someone else.
  if (c.other_owner && ::geteuid() != 0) GTEST_SKIP() << "the test's user owns every file it makes";
  NodeFolder f;
  ::chmod(f.door_sys.c_str(), c.file_mode);
  ::chmod(f.node.c_str(), c.folder_mode);
  const struct stat before = stat_of(f.door_sys);
  const auto write = [&] { return failure_of_replace(f.door_sys, new_text) == c.error; };
  const test::ChildResult result = test::run_in_child(write, {.as_nobody = true});
  ::chmod(f.node.c_str(), 0755);
  ASSERT_EQ(result, test::ChildResult::held);
  const struct stat after = stat_of(f.door_sys);
  EXPECT_EQ(f.dir.read("node1/door.sys"), c.error == 0 ? new_text : old_text);
  EXPECT_EQ(after.st_ino == before.st_ino, c.same_file_after);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(names_in(f.node), std::vector<std::string>{"door.sys"});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ReplaceFileRights,
    ::testing::Values(RightsCase{"folder_without_new_files_rewrites_in_place", 0555, 0666, 0, true},
                      RightsCase{"file_of_another_owner_rewritten_in_place", 0777, 0666, 0, true, true},
                      RightsCase{"read_only_file_is_permission_denied", 0777, 0444, 70, true},
                      RightsCase{"read_only_file_in_a_read_only_folder", 0555, 0444, 70, true}),
    [](const ::testing::TestParamInfo<RightsCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmor
