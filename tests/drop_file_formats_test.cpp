// The table of drop-file formats against the places that use it: start-up's choice of reader by the
// end of the path, the kinds, --check's list of the formats it reads, and the README's list and
// error table, which must name every row.
#include "kit/dropfiles/drop_file_formats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "door/node_check.h"
#include "kit/text/string_functions.h"
#include "platform/fake_platform.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

// A path to the row's file in a node's folder, as a BBS would name it (DORINFOx.DEF for node 1).
std::string path_of(const DropFileFormat& f, bool small_letters) {
  std::string name(f.name);
  for (char& c : name) {
    if (c == 'x') c = '1';
    if (small_letters && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return "C:\\BBS\\NODE1\\" + name;
}

std::vector<std::string> table_names() {
  std::vector<std::string> names;
  for (const DropFileFormat& f : drop_file_formats()) names.emplace_back(f.name);
  return names;
}

TEST(DropFileFormats, EachRowIsChosenByItsOwnNameAndFoundByItsKind) {
  std::set<DropKind> kinds;
  for (const DropFileFormat& f : drop_file_formats()) {
    EXPECT_TRUE(kinds.insert(f.kind).second) << f.name << ": a kind of two rows";
    EXPECT_EQ(drop_file_format_of(f.kind), &f) << f.name;
    for (const bool small : {false, true})
      EXPECT_EQ(drop_file_format_named(path_of(f, small)), &f) << path_of(f, small);
    EXPECT_EQ(drop_file_format_named(f.name), &f) << f.name << " alone";
    EXPECT_NE(f.read, nullptr) << f.name;
    EXPECT_NE(f.read_location, 0) << f.name;
    EXPECT_EQ(f.write == nullptr, f.write_location == 0) << f.name << ": a writer goes with its location";
  }
  EXPECT_EQ(drop_file_format_of(DropKind::none), nullptr);
}

TEST(DropFileFormats, ANameOfNoRowChoosesNone) {
  for (const char* path :
       {"C:\\PCB\\DOOR.CFG", "SYS", "", "C:\\BBS\\EXITINFO.BBS", "C:\\DORINFO\\CHAIN.TXT", "C:\\BBS\\DOOR.SYS.BAK"})
    EXPECT_EQ(drop_file_format_named(path), nullptr) << path;
}

// What --check says of a drop file of no kind: the formats, as the table has them.
TEST(DropFileFormats, TheCheckNamesEveryRow) {
  TempDir dir;
  dir.write("velmor.cfg", "C:\\BBS\\EXITINFO.BBS\r\nBoard\r\nMarnie\r\nQuillfeather\r\n\r\nC:\\LISTS\r\n");
  FakePlatform os;
  os.environment["VELMOR_DRIVE_C"] = dir.path.string();
  Kit kit(os);
  std::ostringstream said;
  EXPECT_FALSE(check_node(kit, {.config_name = "C:\\velmor.cfg", .standard_handles = true}, said));
  std::string names;
  for (const std::string& name : table_names()) names += (names.empty() ? "" : ", ") + name;
  EXPECT_NE(
      said.str().find("problem  the drop file C:\\BBS\\EXITINFO.BBS is of no kind the door reads (" + names + ")\n"),
      std::string::npos)
      << said.str();
}

std::string readme() {
  std::ifstream in(VELMOR_README);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README's sentence that lists the formats: "... chooses the reader, in any case: A, B (a
// note), C or D." Its names in order, without the notes.
std::vector<std::string> readme_format_names(const std::string& text) {
  const std::string lead = "chooses the reader, in any case:";
  const size_t from = text.find(lead);
  if (from == std::string::npos) return {};
  std::string list = text.substr(from + lead.size(), text.find(". ", from) - from - lead.size());
  for (char& c : list)
    if (c == '\n') c = ' ';
  for (size_t open; (open = list.find(" (")) != std::string::npos;) list.erase(open, list.find(')', open) - open + 1);
  const size_t last_or = list.rfind(" or ");
  if (last_or != std::string::npos) list.replace(last_or, 4, ", ");
  std::vector<std::string> names;
  std::stringstream parts(list);
  for (std::string name; std::getline(parts, name, ',');) names.push_back(trim_blanks(name));
  return names;
}

TEST(DropFileFormats, TheReadmeListsTheFormatsOfTheTable) { EXPECT_EQ(readme_format_names(readme()), table_names()); }

// The README's table of TAMBLN.ERR locations: a line "| 40, 41 | reading, writing DORINFOx.DEF |"
// for the row's read and write locations.
bool readme_places(const std::string& text, int16_t location, const DropFileFormat& f) {
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    const size_t cell_end = line.find(" | ", 2);
    if (cell_end == std::string::npos) continue;
    std::stringstream numbers(line.substr(2, cell_end - 2));
    bool listed = false;
    for (std::string n; std::getline(numbers, n, ',');) listed = listed || trim_blanks(n) == std::to_string(location);
    const std::string where = line.substr(cell_end + 3, line.find(" |", cell_end + 3) - cell_end - 3);
    if (listed && where.find(f.name) != std::string::npos) return true;
  }
  return false;
}

TEST(DropFileFormats, TheReadmeTellsWhereEachRowFails) {
  const std::string text = readme();
  for (const DropFileFormat& f : drop_file_formats()) {
    EXPECT_TRUE(readme_places(text, f.read_location, f)) << f.name << " at " << f.read_location;
    if (f.write != nullptr) {
      EXPECT_TRUE(readme_places(text, f.write_location, f)) << f.name << " at " << f.write_location;
    }
  }
}

}  // namespace
}  // namespace velmor
