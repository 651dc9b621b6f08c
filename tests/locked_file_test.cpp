// The index builder's hold on the index: one run at a time holds the lock, a second run waits for
// it after saying so, and the file it then holds is the one at the path.
#include "platform/locked_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "pure/exit_and_failure.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

class LockedFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string path = (dir.path / "tentrix.idx").string();
  static void never_waits() { ADD_FAILURE() << "waited for a lock nobody held"; }
};

TEST_F(LockedFileTest, FreeFileIsTakenAtOnceAndAMissingOneCreatedEmpty) {
  {
    const LockedFile created = open_locked(path, never_waits);
    EXPECT_EQ(read_locked(created), "");
    write_whole_at(created, 176, "record two");
    write_whole_at(created, 0, "record one");
  }
  EXPECT_EQ(dir.read("tentrix.idx"), "record one" + std::string(166, '\0') + "record two");
  // Released when it was closed, so the next open takes it at once too.
  EXPECT_EQ(read_locked(open_locked(path, never_waits)).size(), 186u);
}

TEST_F(LockedFileTest, SecondOpenerSaysItWaitsOnceAndGetsTheLockWhenTheFirstLetsGo) {
  std::optional<LockedFile> first = open_locked(path, never_waits);
  write_whole_at(*first, 0, "first run's record");
  int waits = 0;
  std::optional<LockedFile> second = open_locked(path, [&] {
    ++waits;
    first.reset();
  });
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(read_locked(*second), "first run's record");
  // Now the second holds it against a third.
  int third_waits = 0;
  const LockedFile third = open_locked(path, [&] {
    ++third_waits;
    second.reset();
  });
  EXPECT_EQ(third_waits, 1);
}

TEST_F(LockedFileTest, FileDeletedOrReplacedWhileWaitingIsOpenedAnew) {
  for (const bool replaced : {false, true}) {
    std::optional<LockedFile> first = open_locked(path, never_waits);
    write_whole_at(*first, 0, "old index");
    const LockedFile second = open_locked(path, [&] {
      std::filesystem::remove(path);
      if (replaced) dir.write("tentrix.idx", "new index");
      first.reset();
    });
    EXPECT_EQ(read_locked(second), replaced ? "new index" : "") << replaced;
    write_whole_at(second, 0, "written");
    EXPECT_EQ(dir.read("tentrix.idx").substr(0, 7), "written") << replaced;
  }
}

TEST_F(LockedFileTest, OnlyARegularFileIsTakenAndAFifoDoesNotHang) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const std::string folder = (dir.path / "folder").string();
  std::filesystem::create_directory(folder);
  for (const std::string& not_a_file : {path, folder}) {
    try {
      open_locked(not_a_file, never_waits);
      ADD_FAILURE() << not_a_file << " was taken";
    } catch (const RunTimeFailure& failure) {
      EXPECT_EQ(failure.number, error_number::path_file_access) << not_a_file;
    }
  }
}

}  // namespace
}  // namespace velmor
