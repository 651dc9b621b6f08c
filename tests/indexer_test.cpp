// The index builder inside the test process: the record of one list file, the data path, and runs
// over a folder of lists, with the index's bytes checked.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "indexer/index_builder.h"
#include "indexer/list_folder.h"
#include "kit/text/string_functions.h"
#include "list_index/loaded_index.h"
#include "list_index/record.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"
#include "support/indexer_run.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
namespace layout = list_index_layout;
using test::IndexBuilderRun;
using test::list_record;

std::string padded(std::string value, size_t width) {
  value.resize(width, ' ');
  return value;
}

// A first line of 100 characters.
const std::string hundred = "The ten best reasons to keep a modem: " + std::string(62, 'x');

// ---- the record of one list file ----

struct RecordCase {
  const char* label;
  std::string name, first_line, second_line;
  std::string file_name, name_tail, ext_head, title, second;  // expected, before padding
};

class ListRecordLayout : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ListRecordLayout, EveryFieldInPlace) {
  const RecordCase& c = GetParam();
  const std::string record = list_record(c.name, c.first_line, c.second_line);
  ASSERT_EQ(record.size(), layout::record_size);
  EXPECT_EQ(field_of(record, layout::file_name), padded(c.file_name, 12));
  EXPECT_EQ(field_of(record, layout::name_tail), padded(c.name_tail, 2));
  EXPECT_EQ(field_of(record, layout::ext_head), padded(c.ext_head, 2));
  EXPECT_EQ(field_of(record, layout::title), padded(c.title, 80));
  EXPECT_EQ(field_of(record, layout::second_line), padded(c.second, 80));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ListRecordLayout,
    ::testing::Values(
        RecordCase{"two_digit_extension", "TT0512.95", "   Top Ten Signs   ", "  by the sysop  ", "TT0512.95", "12",
                   "95", "TOP TEN SIGNS", "BY THE SYSOP"},
        RecordCase{"one_character_extension", "LIST01.A", "x", "y", "LIST01.A", "01", "A", "X", "Y"},
        RecordCase{"name_parts_from_the_upper_cased_name", "week01.txt", "a", "b", "WEEK01.TXT", "01", "TX", "A", "B"},
        RecordCase{"lower_case_letters_before_the_dot_raised", "week.a", "a", "b", "WEEK.A", "EK", "A", "A", "B"},
        RecordCase{"mixed_case_name_parts_raised", "tT05aB.Lz9", "a", "b", "TT05AB.LZ9", "AB", "LZ", "A", "B"},
        RecordCase{"title_of_100_characters_cut_to_80", "LONG.LST", hundred, hundred, "LONG.LST", "NG", "LS",
                   "THE TEN BEST REASONS TO KEEP A MODEM: " + std::string(42, 'X'),
                   "THE TEN BEST REASONS TO KEEP A MODEM: " + std::string(42, 'X')},
        RecordCase{"no_dot_gives_blanks", "TOPTEN", "a", "b", "TOPTEN", "", "", "A", "B"},
        RecordCase{"dot_at_position_2_gives_blank_name_tail", "A.LST", "a", "b", "A.LST", "", "LS", "A", "B"},
        RecordCase{"only_blanks_trimmed_only_a_to_z_raised", "X1.Z", "\tcaf\x82 \t", " \x1b[0m ", "X1.Z", "X1", "Z",
                   "\tCAF\x82 \t", "\x1b[0M"},
        RecordCase{"empty_lines_give_blank_fields", "AB.CD", "", "   ", "AB.CD", "AB", "CD", "", ""}),
    [](const ::testing::TestParamInfo<RecordCase>& param_info) { return std::string(param_info.param.label); });

TEST(ListRecordTitle, IsTheTitleFieldWithoutBlanksAtEitherEnd) {
  EXPECT_EQ(record_title(list_record("A.B", "   Top Ten Signs   ", "")), "TOP TEN SIGNS");
  EXPECT_EQ(record_title(list_record("A.B", hundred + "   ", "")),
            "THE TEN BEST REASONS TO KEEP A MODEM: " + std::string(42, 'X'));
  // A cut that ends in blanks leaves them out of the compared title.
  EXPECT_EQ(record_title(list_record("A.B", std::string(78, 'a') + "   z", "")), std::string(78, 'A'));
}

// The duplicate test's title, made from the first line alone, is the one the record would hold.
TEST(ListRecordTitle, IsKnownBeforeTheRecordIsMade) {
  for (const std::string& first :
       {std::string("   Top Ten Signs   "), hundred + "   ", std::string(78, 'a') + "   z", std::string(),
        std::string("   "), std::string("\tcaf\x82 \t"), std::string(90, ' ') + "x", std::string(85, '\0')}) {
    TitleBytes room;
    EXPECT_EQ(title_as_stored(first, room), record_title(list_record("A.B", first, ""))) << first;
  }
}

// ---- the lines of a list file ----

// The builder's two lines are the first two that split_lines gives for the same start of a file.
TEST(ListLinesOfAFile, AreTheFirstTwoThatSplitLinesGives) {
  // clang-format off
  const std::vector<std::string> starts = {
      "Title\r\nSecond\r\nrest\r\n", "Title\nSecond\n", "Title\rSecond\r", "Title\r\nSecond",
      "Title\n\r\nrest",                 "\r\n\r\n",           "Title\rSecond\r\n",      "Title\r\r\n",
      "Title\x1a\r\nSecond\r\n",         "Title\r\nSec\x1aond\r\n", "Title\r\n\x1aSecond\r\n", "Only a title\r\n",
      "Only a title",                     "",                     "\x1a",                     "\n",
      "Title\r\nSecond\x1a\r\n",           "Title\r\nSecond\r\n\x1a",  "Title\x1a"};
  // clang-format on
  for (const std::string& start : starts) {
    const std::vector<std::string> split = split_lines(start, 2);
    const std::optional<ListLines> lines = first_two_lines(start);
    ASSERT_EQ(lines.has_value(), split.size() == 2) << '"' << start << '"';
    if (!lines) continue;
    EXPECT_EQ(lines->first, split[0]) << '"' << start << '"';
    EXPECT_EQ(lines->second, split[1]) << '"' << start << '"';
  }
}

// ---- the folder of lists ----

// The folder's own listing gives list_directory's names in list_directory's order: the sort by a
// name's first eight bytes breaks its ties by the whole name, and bytes above 127 sort high.
TEST_F(IndexBuilderRun, FolderNamesAreThoseOfListDirectory) {
  for (const std::string name :
       {"b.lst", ".hidden", "A.LST", "a.lst", "ab", "abc", "abcdefgh", "abcdefgh0", "abcdefgh1", "abcdefg",
        "\xe9t\xe9.lst", "Zoo", "~tilde", "tt00002.lst", "tt00010.lst"})
    write_list(name, "Title of " + name);
  fs::create_directory(lists() / "sub");
  fs::create_symlink("b.lst", lists() / "link.lst");
  fs::create_symlink("sub", lists() / "dirlink");
  fs::create_symlink("nowhere", lists() / "dangling");
  ASSERT_EQ(::mkfifo((lists() / "fifo").c_str(), 0666), 0);
  const std::vector<std::string> expected = list_directory(lists().string());
  ASSERT_EQ(expected.size(), 15u);  // 14 of the files written, and the link to b.lst
  const ListFolder folder = open_list_folder(lists().string());
  EXPECT_EQ(std::vector<std::string>(folder.names.begin(), folder.names.end()), expected);
  for (const fs::path& nothing : {root / "missing", lists() / "b.lst"})
    EXPECT_TRUE(open_list_folder(nothing.string()).names.empty()) << nothing;

  // The names stay with the folder when it moves, however few and short they are.
  fs::create_directory(root / "one");
  write_file(root / "one" / "a.b", "Title\r\nSecond\r\n");
  ListFolder one = open_list_folder((root / "one").string());
  const ListFolder moved = std::move(one);
  EXPECT_EQ(moved.names, std::vector<std::string_view>{"a.b"});
}

// Read relative to the folder held open and into its one buffer, each start is what read_file_start
// gives for the file's path (through the second line end, in the same blocks, and no further), and
// its lines are the first two that split_lines gives for it.
TEST_F(IndexBuilderRun, ListStartsAreWhatReadFileStartAndSplitLinesGive) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.lst", "Title\r\nSecond\r\n1. The first\r\n"},
      {"b.lst", std::string(5000, 'x') + "\r\n" + std::string(3000, 'y') + "\r\n" + std::string(20000, 'z')},
      {"c.lst", std::string(4095, 's') + "\r\nFive\r\n"},
      {"d.lst", std::string(9000, 'n')},
      {"e.lst", ""},
      {"f.lst", "Short\r\n"},
      {"g.lst", "Title\n\nrest\n"},
      {"h.lst", "Title\r\rrest"},
      {"i.lst", "Title\r\nSec\x1aond\r\n"},
      {"j.lst", "Tit\x1ale\r\nSecond\r\n"},
      {"k.lst", "Title\r\nSecond\r\n\x1a"},
      {"l.lst", "Title\rSecond"},
  };
  for (const auto& [name, bytes] : files) write_file(lists() / name, bytes);
  ListFolder folder = open_list_folder(lists().string());
  ASSERT_EQ(folder.names.size(), files.size());
  for (size_t n = 0; n < files.size(); ++n) {
    const std::string expected = read_file_start((lists() / files[n].first).string(), 2);
    const std::vector<std::string> split = split_lines(expected, 2);
    const ListStart start = read_list_start(folder, n);
    EXPECT_EQ(start.bytes, expected) << files[n].first;
    ASSERT_EQ(start.lines.has_value(), split.size() == 2) << files[n].first;
    if (!start.lines) continue;
    EXPECT_EQ(start.lines->first, split[0]) << files[n].first;
    EXPECT_EQ(start.lines->second, split[1]) << files[n].first;
  }
  EXPECT_LT(read_list_start(folder, 1).bytes.size(), files[1].second.size());
}

// Nothing but a regular file is read past its first block, and nothing waits: a FIFO, a folder or
// a link to an endless device put under a listed name after the listing is "Path/File access
// error", a list removed since is "File not found".
TEST_F(IndexBuilderRun, ListStartOfAnythingButARegularFileIsAFailure) {
  for (const char* name : {"a.lst", "b.lst", "c.lst", "d.lst"}) write_list(name, "Alpha");
  ListFolder folder = open_list_folder(lists().string());
  fs::remove(lists() / "a.lst");
  ASSERT_EQ(::mkfifo((lists() / "a.lst").c_str(), 0666), 0);
  fs::remove(lists() / "b.lst");
  fs::create_directory(lists() / "b.lst");
  fs::remove(lists() / "c.lst");
  fs::remove(lists() / "d.lst");
  fs::create_symlink("/dev/zero", lists() / "d.lst");
  const std::vector<int16_t> errors_in_order = {error_number::path_file_access, error_number::path_file_access,
                                                error_number::file_not_found, error_number::path_file_access};
  for (size_t n = 0; n < errors_in_order.size(); ++n) {
    try {
      read_list_start(folder, n);
      ADD_FAILURE() << folder.names[n] << " was read";
    } catch (const RunTimeFailure& failure) {
      EXPECT_EQ(failure.number, errors_in_order[n]) << folder.names[n];
    }
  }
}

// ---- the command line ----

TEST(IndexerDataPath, IsTheCommandLineTrimmedUpperCasedEndingInBackslash) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\LISTS", "C:\\LISTS\\"},
      {"C:\\LISTS\\", "C:\\LISTS\\"},
      {"   c:\\lists\\top  ", "C:\\LISTS\\TOP\\"},
      {"/srv/bbs/lists", "/SRV/BBS/LISTS\\"},
      {".", ".\\"},
      {"", ""},
      {"    ", ""},
  };
  for (const auto& [command_line, data_path] : cases)
    EXPECT_EQ(data_path_from_command_line(command_line), data_path) << '"' << command_line << '"';
}

// ---- runs over a directory ----

TEST_F(IndexBuilderRun, ThreeNewFilesGiveRecordsOneTwoThreeInNameOrder) {
  write_list("c.lst", "Gamma");
  write_list("a.lst", "Alpha");
  write_list("b.lst", "Beta");
  const BuildOutcome outcome = build();
  EXPECT_EQ(outcome.appended, 3);
  EXPECT_EQ(exit_status(outcome), 0);
  ASSERT_EQ(index_bytes().size(), 3 * layout::record_size);
  EXPECT_EQ(record(1), list_record("a.lst", "Alpha", "Second line"));
  EXPECT_EQ(record(2), list_record("b.lst", "Beta", "Second line"));
  EXPECT_EQ(record(3), list_record("c.lst", "Gamma", "Second line"));
  EXPECT_EQ(notices.str() + errors.str(), "3 lists read, 3 new\n");
}

TEST_F(IndexBuilderRun, SecondRunAppendsNothingAndANewFileGetsTheNextNumber) {
  write_list("a.lst", "Alpha");
  write_list("b.lst", "Beta");
  build();
  const std::string first = index_bytes();
  EXPECT_EQ(build().appended, 0);
  EXPECT_EQ(index_bytes(), first);

  write_list("0.lst", "Before all others by name");
  EXPECT_EQ(build().appended, 1);
  EXPECT_EQ(index_bytes().substr(0, first.size()), first);
  EXPECT_EQ(record(3), list_record("0.lst", "Before all others by name", "Second line"));
}

TEST_F(IndexBuilderRun, TitlesDifferingOnlyInCaseOrSurroundingBlanksGetOneRecord) {
  write_list("a.lst", "Top Ten Pets");
  write_list("b.lst", "   TOP TEN PETS   ");
  write_list("c.lst", "top ten pets");
  write_list("d.lst", "Top  Ten Pets");  // a blank inside is a different title
  EXPECT_EQ(build().appended, 2);
  EXPECT_EQ(field_of(record(1), layout::file_name), padded("A.LST", 12));
  EXPECT_EQ(field_of(record(2), layout::file_name), padded("D.LST", 12));
}

TEST_F(IndexBuilderRun, TitleOf100CharactersIsStoredCutAndRecognisedOnTheNextRun) {
  write_list("long.lst", hundred);
  EXPECT_EQ(build().appended, 1);
  EXPECT_EQ(field_of(record(1), layout::title), "THE TEN BEST REASONS TO KEEP A MODEM: " + std::string(42, 'X'));
  // Only the first 80 characters count, so a title that differs after them is the same list.
  write_list("other.lst", hundred.substr(0, 80) + " but another ending");
  EXPECT_EQ(build().appended, 0);
  EXPECT_EQ(index_bytes().size(), layout::record_size);
}

TEST_F(IndexBuilderRun, LinesEndingInCrLfLfOrCrAreReadAlike) {
  write_file(lists() / "crlf.lst", "Alpha\r\nOne\r\nrest\r\n");
  write_file(lists() / "lf.lst", "Beta\nTwo\nrest\n");
  write_file(lists() / "cr.lst", "Gamma\rThree\rrest\r");
  write_file(lists() / "open.lst", "Delta\r\nFour");
  write_file(lists() / "same.lst", "alpha\nanother second line\n");  // the title of crlf.lst
  // The CR ends the first block read from the file and the LF begins the next.
  write_file(lists() / "split.lst", std::string(4095, 's') + "\r\nFive\r\n");
  EXPECT_EQ(build().appended, 5);
  EXPECT_EQ(record(1), list_record("cr.lst", "Gamma", "Three"));
  EXPECT_EQ(record(2), list_record("crlf.lst", "Alpha", "One"));
  EXPECT_EQ(record(3), list_record("lf.lst", "Beta", "Two"));
  EXPECT_EQ(record(4), list_record("open.lst", "Delta", "Four"));
  EXPECT_EQ(record(5), list_record("split.lst", std::string(4095, 's'), "Five"));
}

TEST_F(IndexBuilderRun, PartialLastRecordIsOverwrittenByTheFirstNewRecord) {
  const std::string kept = list_record("KEPT.LST", "Kept", "");
  write_file(index_path(), kept + list_record("CUT.LST", "Cut short", "").substr(0, 100));
  write_list("a.lst", "Alpha");
  write_list("b.lst", "Beta");
  EXPECT_EQ(build().appended, 2);
  ASSERT_EQ(index_bytes().size(), 3 * layout::record_size);
  EXPECT_EQ(record(1), kept);
  EXPECT_EQ(record(2), list_record("a.lst", "Alpha", "Second line"));
  EXPECT_EQ(record(3), list_record("b.lst", "Beta", "Second line"));
}

TEST_F(IndexBuilderRun, PartialRecordWhoseTitleIsWholeCountsInTheDuplicateTest) {
  // 150 bytes hold the whole title; the read of the partial record compares it like any other.
  write_file(index_path(), list_record("PETS.LST", "Top Ten Pets", "").substr(0, 150));
  write_list("pets.lst", "Top ten pets");
  write_list("zoo.lst", "Zoo");
  EXPECT_EQ(build().appended, 1);
  ASSERT_EQ(index_bytes().size(), layout::record_size);
  EXPECT_EQ(record(1), list_record("zoo.lst", "Zoo", "Second line"));
}

TEST_F(IndexBuilderRun, FilesThatCannotHaveARecordAreSkippedWithANoticeNamingThem) {
  write_file(lists() / "empty.lst", "");
  write_file(lists() / "one.lst", "Only a title\r\n");
  write_list("abcdefghi.lst", "Name of 13 characters");
  EXPECT_EQ(build().appended, 0);
  EXPECT_EQ(notices.str(),
            "Skipped abcdefghi.lst: the name is longer than 12 characters\n"
            "Skipped empty.lst: a list file needs a title line and a second line\n"
            "Skipped one.lst: a list file needs a title line and a second line\n"
            "0 lists read, 0 new\n");
  EXPECT_EQ(errors.str(), "");
  // No file reached the duplicate test, so the index was never opened.
  EXPECT_FALSE(fs::exists(index_path()));
}

TEST_F(IndexBuilderRun, NamesTheDoorCouldNotOpenFromTheRecordAreSkippedWithANotice) {
  write_list(" y.txt", "Leading blank");
  write_list("LIST.TXT", "Upper-case list");
  write_list("List.txt", "Mixed-case list");
  write_list("Pets.lst", "Mixed-case pets");
  write_list("a\\b.txt", "Backslash");
  write_list("list.txt", "Lower-case list");
  write_list("ok.txt", "Fine");
  write_list("pets.lst", "Lower-case pets");
  write_file(lists() / "short.txt", "Only a title\n");
  write_list("x.txt ", "Trailing blank");
  EXPECT_EQ(build().appended, 3);
  EXPECT_EQ(index_bytes(), list_record("LIST.TXT", "Upper-case list", "Second line") +
                               list_record("ok.txt", "Fine", "Second line") +
                               list_record("pets.lst", "Lower-case pets", "Second line"));
  EXPECT_EQ(notices.str(),
            "Skipped  y.txt: the name begins or ends with a blank, which the index does not keep\n"
            "Skipped List.txt: the name differs from LIST.TXT only in case, and the door would open LIST.TXT for it\n"
            "Skipped Pets.lst: the name differs from pets.lst only in case, and the door would open pets.lst for it\n"
            "Skipped a\\b.txt: the name holds a backslash, which the door takes for a folder separator\n"
            "Skipped list.txt: the name differs from LIST.TXT only in case, and the door would open LIST.TXT for it\n"
            "Skipped short.txt: a list file needs a title line and a second line\n"
            "Skipped x.txt : the name begins or ends with a blank, which the index does not keep\n"
            "3 lists read, 3 new\n");
  EXPECT_EQ(errors.str(), "");

  // The door's own look-up of a record's name: every record opens the list it was made from. Of
  // case twins with no upper-case spelling the door reaches the lower-case one, tried before the
  // folder is read, so that is the twin whose record is kept.
  for (int n = 1; n <= 3; ++n) {
    const std::string opened = host_path(lists().string() + "/" + trim_blanks(field_of(record(n), layout::file_name)));
    EXPECT_EQ(upper_case(split_lines(read_file(opened))[0]), record_title(record(n))) << opened;
  }
}

TEST_F(IndexBuilderRun, NoListFilesIsAFailureThatLeavesTheIndexUntouched) {
  // Folders whose search returns no name: only a hidden file and a sub-folder; nothing; not there;
  // a file in the place of the folder.
  write_file(lists() / ".hidden.lst", "Hidden\r\nSecond\r\n");
  fs::create_directory(lists() / "old");
  write_file(root / "a-file", "Title\r\nSecond\r\n");
  const std::string kept = list_record("KEPT.LST", "Kept", "");
  for (const fs::path& dir : {lists(), lists() / "old", root / "missing", root / "a-file"}) {
    for (const bool index_there : {false, true}) {
      fs::remove(index_path());
      if (index_there) write_file(index_path(), kept);
      errors.str("");
      const BuildOutcome outcome = build_index(dir.string(), index_path(), {notices, errors});
      EXPECT_EQ(exit_status(outcome), 1) << dir;
      EXPECT_EQ(errors.str(), "velidx: no list files in " + dir.string() + "\n");
      EXPECT_EQ(fs::exists(index_path()), index_there) << dir;
      EXPECT_EQ(index_bytes(), index_there ? kept : "") << dir;
    }
  }
  EXPECT_EQ(notices.str(), "");
}

TEST_F(IndexBuilderRun, UnreadableListFileIsReportedAndTheOthersIndexed) {
  write_list("a.lst", "Alpha");
  // A file that opens but cannot be read, even for root.
  fs::create_symlink("/proc/self/mem", lists() / "b.lst");
  write_list("c.lst", "Gamma");
  const BuildOutcome outcome = build();
  EXPECT_EQ(outcome.appended, 2);
  EXPECT_EQ(outcome.unreadable, 1);
  EXPECT_EQ(exit_status(outcome), 1);
  EXPECT_EQ(errors.str(), "velidx: cannot read b.lst: Device I/O Error\n");
  EXPECT_EQ(record(2), list_record("c.lst", "Gamma", "Second line"));
}

TEST_F(IndexBuilderRun, IndexThatCannotBeOpenedStopsTheRunWithAFailure) {
  write_list("a.lst", "Alpha");
  fs::create_directory(door() / "is-a-directory");
  for (const fs::path& index : {door() / "is-a-directory", door() / "missing" / list_index_name}) {
    errors.str("");
    const BuildOutcome outcome = build_index(lists().string(), index.string(), {notices, errors});
    EXPECT_TRUE(outcome.index_failed) << index;
    EXPECT_EQ(exit_status(outcome), 2);
    EXPECT_NE(errors.str().find("velidx: cannot open " + index.string() + ": "), std::string::npos) << errors.str();
  }
}

// The append step exactly as the door's tools always did it: read every record again for each list
// file, compare the trimmed titles including the read that fails, write at the failed read's number.
void append_by_rereading(const std::string& index_path, const std::string& record) {
  int64_t counter = 0;
  for (bool at_end = false; !at_end;) {
    const Record r = read_record(index_path, ++counter, layout::record_size);
    at_end = r.bytes_read < layout::record_size;
    if (record_title(r.bytes) == record_title(record)) return;
  }
  write_record(index_path, counter, record);
}

TEST_F(IndexBuilderRun, GivesTheSameBytesAsRereadingTheIndexForEveryFile) {
  const std::string whole = list_record("W1.LST", "Alpha", "") + list_record("W2.LST", "Beta", "");
  const std::string dup = list_record("P.LST", "Delta", "");
  const std::vector<std::string> starts = {"",
                                           whole,
                                           whole + dup.substr(0, 10),
                                           whole + dup.substr(0, 100),
                                           whole + dup.substr(0, 175),
                                           whole + std::string(100, '\0')};
  const std::vector<std::pair<std::string, std::string>> lists_in_order = {{"a.lst", "beta"},
                                                                           {"b.lst", "Delta"},
                                                                           {"c.lst", "Epsilon"},
                                                                           {"d.lst", "delta"},
                                                                           {"e.lst", " ALPHA "},
                                                                           {"f.lst", ""},
                                                                           {"g.lst", "   "},
                                                                           {"h.lst", std::string(85, '\0')},
                                                                           {"i.lst", std::string(80, '\0')},
                                                                           {"j.lst", "Zeta"}};
  for (const auto& [name, first] : lists_in_order) write_list(name, first);

  const std::string reference = (root / "reference.idx").string();
  for (const std::string& start : starts) {
    write_file(index_path(), start);
    write_file(reference, start);
    build();
    for (const auto& [name, first] : lists_in_order)
      append_by_rereading(reference, list_record(name, first, "Second line"));
    EXPECT_EQ(index_bytes(), read_file(reference)) << "starting from " << start.size() << " bytes";
  }
}

TEST_F(IndexBuilderRun, DoorLoadsTheBuiltIndexWithTheSameEntriesInTheSameOrder) {
  write_file(index_path(), list_record("OLD.LST", "Old list", "") + std::string(40, 'z'));
  write_list("tt0512.95", "Top ten signs");
  write_list("list01.a", "Top ten modems");
  write_list("b.lst", "Top ten sysops");
  build();
  const ListIndex loaded = load_list_index(index_path());
  ASSERT_EQ(loaded.entry_count, 4);
  const std::vector<std::pair<std::string, std::string>> expected = {{"OLD.LST", "OLD LIST"},
                                                                     {"B.LST", "TOP TEN SYSOPS"},
                                                                     {"LIST01.A", "TOP TEN MODEMS"},
                                                                     {"TT0512.95", "TOP TEN SIGNS"}};
  for (size_t k = 1; k <= expected.size(); ++k) {
    EXPECT_EQ(entry_name(loaded, k), padded(expected[k - 1].first, 12)) << k;
    EXPECT_EQ(entry_title(loaded, k), padded(expected[k - 1].second, 80)) << k;
  }
}

}  // namespace
}  // namespace velmor
