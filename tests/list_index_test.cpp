/*
 * Writes index files of chosen lengths into a temporary directory and checks the ListIndex that
 * load_list_index builds from them. Records are numbered from 1 to match the entries, so record k
 * is expected in slot k, while slot 0 and the slot after the last entry hold zero bytes. The tests
 * go from a missing or empty file through whole records to a file that ends inside a record, where
 * the entry count and the slot count follow different rules.
 */
#include "list_index/loaded_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace velmor {
namespace {

namespace fs = std::filesystem;
using namespace list_index_layout;

// A fresh directory per test, removed afterwards.
struct ListIndexTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("velmor_list_index_" + std::to_string(std::random_device{}()));
  std::string path = (dir / list_index_name).string();

  ListIndexTest() { fs::create_directories(dir); }
  ~ListIndexTest() override { fs::remove_all(dir); }

  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // load. Opening it truncates the file, which lets a loop write one index after another.
  void write_index(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
};

// Record k of a test index: a name and a title that tell the records apart.
std::string record(int k) {
  // Blanks first, so fields shorter than their width end in blanks: "TT0511.95" reads back with
  // three more to fill 12.
  std::string r(record_size, ' ');
  put_field(r, file_name, "TT05" + std::to_string(10 + k) + ".95");
  put_field(r, name_tail, std::to_string(10 + k));
  put_field(r, ext_head, "95");
  put_field(r, title, "TOP TEN LIST " + std::to_string(k));
  put_field(r, second_line, "SECOND LINE " + std::to_string(k));
  return r;
}

std::string records(int n) {
  std::string out;
  for (int k = 1; k <= n; ++k) out += record(k);
  return out;
}

void expect_zero_slot(const ListIndex& index, size_t k) {
  EXPECT_EQ(entry_name(index, k), std::string(12, '\0'));
  EXPECT_EQ(entry_title(index, k), std::string(80, '\0'));
}

TEST_F(ListIndexTest, MissingFileIsCreatedEmpty) {
  const ListIndex index = load_list_index(path);
  EXPECT_EQ(index.entry_count, 0);
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
  ASSERT_EQ(index.slot_count, 2u);
  expect_zero_slot(index, 1);
}

TEST_F(ListIndexTest, EmptyFileHasNoEntries) {
  write_index("");
  const ListIndex index = load_list_index(path);
  EXPECT_EQ(index.entry_count, 0);
  ASSERT_EQ(index.slot_count, 2u);
  expect_zero_slot(index, 1);
}

// The 14 in the title check is the length of "TOP TEN LIST " plus one digit, so n must stay below
// 10.
TEST_F(ListIndexTest, WholeRecordsGiveOneEntryEach) {
  for (int n : {1, 2, 5}) {
    write_index(records(n));
    const ListIndex index = load_list_index(path);
    EXPECT_EQ(index.entry_count, n);
    ASSERT_EQ(index.slot_count, static_cast<size_t>(n + 2));
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(entry_name(index, k), "TT05" + std::to_string(10 + k) + ".95   ");
      EXPECT_EQ(entry_title(index, k), "TOP TEN LIST " + std::to_string(k) + std::string(80 - 14, ' '));
    }
    expect_zero_slot(index, n + 1);
  }
}

TEST_F(ListIndexTest, PartialRecordCountsWithZeroBytesForTheRest) {
  const int n = 2;
  const std::string partial = record(3).substr(0, 100);
  write_index(records(n) + partial);
  const ListIndex index = load_list_index(path);
  EXPECT_EQ(index.entry_count, n + 1);
  EXPECT_EQ(entry_name(index, n + 1), partial.substr(0, 12));
  EXPECT_EQ(entry_title(index, n + 1), partial.substr(16, 80));
  EXPECT_EQ(entry_name(index, n), record(n).substr(0, 12));
  ASSERT_EQ(index.slot_count, static_cast<size_t>(n + 3));  // 452 / 176 + 1 rounds up to 4
  expect_zero_slot(index, 0);
  expect_zero_slot(index, n + 2);
}

// The lengths cut inside the name, at its end, inside the title and one byte short of a record. A
// short tail rounds down, as 177 / 176 + 1 gives 2 and so 3 slots, hence only a lower bound on
// slot_count.
TEST_F(ListIndexTest, PartialRecordShorterThanItsFieldsIsZeroFilled) {
  for (size_t length : {1u, 5u, 12u, 50u, 88u, 175u}) {
    for (int n : {1, 2}) {
      const std::string partial = record(9).substr(0, length);
      write_index(records(n) + partial);
      const ListIndex index = load_list_index(path);
      std::string bytes = partial;
      bytes.resize(record_size, '\0');
      EXPECT_EQ(index.entry_count, n + 1) << length;
      ASSERT_GE(index.slot_count, static_cast<size_t>(n + 2));
      EXPECT_EQ(entry_name(index, n + 1), bytes.substr(0, 12)) << length;
      EXPECT_EQ(entry_title(index, n + 1), bytes.substr(16, 80)) << length;
    }
  }
}

// An incomplete last record counts only if its first byte is not zero; a whole one counts by
// length alone, as the next test shows.
TEST_F(ListIndexTest, PartialRecordStartingWithAZeroByteIsNotCounted) {
  std::string partial = record(3).substr(0, 30);
  partial[0] = '\0';
  write_index(records(2) + partial);
  EXPECT_EQ(load_list_index(path).entry_count, 2);
}

TEST_F(ListIndexTest, WholeRecordStartingWithAZeroByteStillCounts) {
  std::string last = record(2);
  last[0] = '\0';
  write_index(record(1) + last);
  const ListIndex index = load_list_index(path);
  EXPECT_EQ(index.entry_count, 2);
  EXPECT_EQ(entry_name(index, 2)[0], '\0');
}

}  // namespace
}  // namespace velmor
