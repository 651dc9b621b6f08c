// Rewriting a text drop file in a node folder as BBS packages leave them: writable or not, owned by
// the BBS's user, with links and folders planted beside the file, with further hard links, and with a
// disk that runs out of room, on the way through a new file and in place (a link in place of the
// file is in files_test).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

const std::string old_text = "COM1:\n38400\n8\n1\n";
const std::string new_text = "COM1:\r\n38400\r\n8\r\n1\r\n";

struct stat stat_of(const std::filesystem::path& path) {
  struct stat st {};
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

// Why a file is rewritten in place, and how its rewrite fails part way.
enum class InPlace { further_hard_link, folder_without_new_files };

struct WriteFault {
  const char* name;
  std::string old_text, new_text;
  off_t max_file_bytes = -1;  // the file-size limit the rewrite runs under, when not negative
  bool full_disk = false;     // on a small disk that every other file has filled
};

// A drop file longer than a page of the disk (4096 bytes), so that its rewrite needs room that the
// old one did not take.
std::string long_text() {
  std::string text;
  for (int i = 0; i < 300; ++i) text += new_text;
  return text;
}

const WriteFault write_faults[] = {
    // The reservation of the longer text fails before a byte changes.
    {.name = "file_size_limit_at_the_old_length",
     .old_text = old_text,
     .new_text = long_text(),
     .max_file_bytes = static_cast<off_t>(old_text.size())},
    {.name = "full_disk", .old_text = old_text, .new_text = long_text(), .full_disk = true},
    // A shorter text needs no room, and its write stops half-way: the old bytes are put back.
    {.name = "file_size_limit_half_way",
     .old_text = long_text(),
     .new_text = old_text,
     .max_file_bytes = static_cast<off_t>(old_text.size() / 2)},
};

void PrintTo(const WriteFault& fault, std::ostream* out) { *out << fault.name; }
void PrintTo(InPlace why, std::ostream* out) { *out << (why == InPlace::further_hard_link ? "hard link" : "folder"); }

// Writes into a file until the disk has no room left.
void fill_disk(const std::filesystem::path& path) {
  Fd f(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  const std::string block(4096, 'x');
  while (::write(f.fd, block.data(), block.size()) > 0) {
  }
}

// The node folder on the disk, with its drop file rewritten in place for the reason given.
void lay_out_node(const std::filesystem::path& disk, InPlace why, const std::string& text) {
  const std::filesystem::path node = disk / "node1";
  std::filesystem::create_directory(node);
  std::ofstream(node / "door.sys", std::ios::binary) << text;
  ::chmod((node / "door.sys").c_str(), 0666);
  if (why == InPlace::further_hard_link) std::filesystem::create_hard_link(node / "door.sys", disk / "door.sys.node1");
  if (why == InPlace::folder_without_new_files) ::chmod(node.c_str(), 0555);
}

class InPlaceRewriteFault : public ::testing::TestWithParam<std::tuple<InPlace, WriteFault>> {};

// The child looks at what the failed rewrite left, since only it sees its small disk, which it
// lays out and fills itself; an old file is made before the file-size limit holds.
TEST_P(InPlaceRewriteFault, FailsAsAFullDiskAndKeepsTheOldBytes) {
  const InPlace why = std::get<0>(GetParam());
  const WriteFault& fault = std::get<1>(GetParam());
  TempDir dir;
  const std::filesystem::path disk = dir.path / "disk";
  std::filesystem::create_directory(disk);
  if (!fault.full_disk) lay_out_node(disk, why, fault.old_text);
  const std::filesystem::path node = disk / "node1";
  const std::string door_sys = (node / "door.sys").string();
  const auto rewrite = [&] {
    if (fault.full_disk) {
      lay_out_node(disk, why, fault.old_text);
      fill_disk(disk / "other");
    }
    const int16_t error = failure_of_replace(door_sys, fault.new_text);
    const bool kept = read_file(door_sys) == fault.old_text;
    const bool alone = names_in(node) == std::vector<std::string>{"door.sys"};
    if (error != error_number::disk_full || !kept || !alone)
      std::fprintf(stderr, "error %d, old bytes %s, %s\n", error, kept ? "kept" : "lost",
                   alone ? "nothing beside" : "something left beside");
    return error == error_number::disk_full && kept && alone;
  };
  const test::ChildRights rights{.as_nobody = why == InPlace::folder_without_new_files,
                                 .max_file_bytes = fault.max_file_bytes,
                                 .small_disk = fault.full_disk ? disk.string() : "",
                                 .small_disk_bytes = 64 * 1024};
  const test::ChildResult result = test::run_in_child(rewrite, rights);
  ::chmod(node.c_str(), 0755);
  if (fault.full_disk && result == test::ChildResult::not_set_up) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(result, test::ChildResult::held);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InPlaceRewriteFault,
    ::testing::Combine(::testing::Values(InPlace::further_hard_link, InPlace::folder_without_new_files),
                       ::testing::ValuesIn(write_faults)),
    [](const auto& i) {
      return std::string(std::get<0>(i.param) == InPlace::further_hard_link ? "hard_link_" : "read_only_folder_") +
             std::get<1>(i.param).name;
    });

// The folder and file rights a BBS package may give a door's user, tried as a user without root's
// rights. The folder and file belong to the test's user (root), as they belong to the BBS.
struct RightsCase {
  const char* name;
  mode_t folder_mode;
  mode_t file_mode;
  int16_t error;             // 0: written
  bool same_file_after;      // the file keeps its inode (rewritten in place, or not written)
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
