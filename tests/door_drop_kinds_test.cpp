// Whole visits of the door on each further kind of drop file, from the configuration line that names
// it: the caller is served (title, menu, a list, back, quit) and the drop file the BBS wrote comes
// back with the minutes the visit used, every other line as the package wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/door_session.h"
#include "support/drop_file_fixtures.h"

namespace velmor {
namespace {

using test::DropFixture;

class DoorOnEachDropKind : public ::testing::TestWithParam<DropFixture> {};

// Seven minutes and ten seconds in the door, each reply well inside the inactivity limit.
TEST_P(DoorOnEachDropKind, ServesTheCallerAndWritesTheFileBack) {
  const DropFixture& f = GetParam();
  test::DoorSession door;
  door.configure();
  std::string cfg = "C:\\NODE1\\" + f.file + "\r\nThe Late Night Board\r\nMarnie\r\nQuillfeather\r\n";
  for (const std::string& line : f.config_extra) cfg += line + "\r\n";
  door.dir.write("velmor.cfg", cfg + "Unused\r\nC:\\LISTS\r\n");
  door.dir.write("node1/" + f.file, test::fixture_text(f));
  if (f.file == "USERINFO.DAT") door.dir.write("node1/DOOR.SYS", test::door_sys_text());
  door.numbered_lists(1);
  door.os.caller_sends(100, "\x1b[1;1R");
  door.os.caller_sends(6'000, " ");
  door.os.caller_sends(7'000, "1\r");
  door.os.caller_sends(240'000, "\r");
  door.os.caller_sends(430'000, "Q\r");

  EXPECT_EQ(door.run("velmor.cfg /FD"), 0);
  const std::vector<std::string> pages = door.pages();
  EXPECT_NE(std::find(pages.begin(), pages.end(), "Top Ten List 1"), pages.end()) << ::testing::PrintToString(pages);
  const test::Screen last = test::caller_screens(door.os.sent).back();
  EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const std::string& row) {
    return row.find("Please wait while The Late Night Board reloads.") != std::string::npos;
  })) << ::testing::PrintToString(last);
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR")) << door.dir.read("TAMBLN.ERR");
  const bool read_only = f.changed_after_seven_minutes.empty();
  EXPECT_EQ(door.dir.read("node1/" + f.file), read_only ? test::fixture_text(f) : test::written_back_text(f));
  if (f.file == "USERINFO.DAT") {
    EXPECT_EQ(door.dir.read("node1/DOOR.SYS"), test::door_sys_text());
  }
}

INSTANTIATE_TEST_SUITE_P(AsPackagesWriteThem, DoorOnEachDropKind,
                         ::testing::Values(test::wwiv_callinfo_bbs, test::enigma_dorinfo_def,
                                           test::synchronet_sfdoors_dat, test::wildcat_userinfo_dat,
                                           test::gt_gtuser_bbs, test::icyboard_tribbs_sys),
                         [](const ::testing::TestParamInfo<DropFixture>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmor
