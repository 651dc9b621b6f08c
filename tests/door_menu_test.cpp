// The door's menu as a remote ANSI caller sees it: whole runs of the door on a fake platform, read
// back page by page from the bytes sent to the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "door/door.h"
#include "support/door_session.h"

namespace velmor {
namespace {

using test::DoorSession;
using test::Screen;

const std::string title_page = "ANSI TITLE SCREEN";
const std::string exit_page = "Vellimor's Top Ten - Version 3.0";
const std::string prompt_text = "Enter Number, Q to Quit or Press ENTER for More - Your Choice is -> ";

// The pages from the title screen on (start-up's own clearing before it is left out).
std::vector<std::string> pages_from_title(const DoorSession& door) {
  std::vector<std::string> pages = door.pages();
  const auto title = std::find(pages.begin(), pages.end(), title_page);
  return title == pages.end() ? pages : std::vector<std::string>(title, pages.end());
}

std::vector<std::string> seq(std::initializer_list<std::string> pages) { return pages; }

TEST(MenuEntryLine, NumberCutToThreeCharactersThenTitle) {
  const std::string title = "TOP TEN SIGNS" + std::string(67, ' ');
  EXPECT_EQ(menu_entry_line(7, title).substr(0, 20), "  7 - TOP TEN SIGNS ");
  EXPECT_EQ(menu_entry_line(42, title).substr(0, 6), " 42 - ");
  EXPECT_EQ(menu_entry_line(999, title).substr(0, 6), "999 - ");
  EXPECT_EQ(menu_entry_line(1234, title).substr(0, 6), "234 - ");
}

TEST(MenuEntryLine, KeepsTheFirst73CharactersOfTheTitle) {
  std::string title;
  for (int i = 0; i < 80; ++i) title += static_cast<char>('A' + i % 26);
  const std::string line = menu_entry_line(1, title);
  EXPECT_EQ(line.size(), 79u);
  EXPECT_EQ(line.substr(6), title.substr(0, 73));
}

TEST(DoorMenu, ZeroEntriesShowTheHeaderAndThePromptOnRow4) {
  DoorSession door;
  door.configure();
  door.index({});  // an index velidx made of a folder without lists
  door.caller_types({" ", "\r", "3\r", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg"), 0);

  EXPECT_EQ(pages_from_title(door),
            seq({title_page, "menu prompt@4", "menu", "menu prompt@4", "menu", "menu prompt@4", exit_page}));
  const std::vector<Screen> screens = test::caller_screens(door.os.sent);
  const auto first_menu =
      std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return test::page_of(s) == "menu prompt@4"; });
  ASSERT_NE(first_menu, screens.end());
  EXPECT_EQ(test::filled_rows(*first_menu), (std::vector<int>{1, 4}));
  EXPECT_EQ((*first_menu)[0], test::centred("Vellimor's Top Ten - The lists your board talks about"));
  EXPECT_EQ((*first_menu)[3], test::centred(prompt_text.substr(0, prompt_text.size() - 1)));
  // The missing index was created empty.
  EXPECT_TRUE(door.dir.exists("tentrix.idx"));
  EXPECT_EQ(door.dir.read("tentrix.idx"), "");
}

TEST(DoorMenu, EighteenEntriesFillOnePageAndStartOver) {
  DoorSession door;
  door.configure();
  door.numbered_lists(18);
  door.caller_types({" ", "\r", "\r", "Q\r"});
  door.run("velmor.cfg");
  EXPECT_EQ(pages_from_title(door),
            seq({title_page, "menu 1-18@3 prompt@22", "menu prompt@4", "menu", "menu 1-18@3 prompt@22", exit_page}));
}

TEST(DoorMenu, TheNineteenthEntryGetsAPageOfItsOwn) {
  DoorSession door;
  door.configure();
  door.numbered_lists(19);
  door.caller_types({" ", "\r", "Q\r"});
  door.run("velmor.cfg");
  EXPECT_EQ(pages_from_title(door), seq({title_page, "menu 1-18@3 prompt@22", "menu 19-19@3 prompt@5", exit_page}));
}

TEST(DoorMenu, AChosenListIsShownAndTheMenuStartsAgainWithIt) {
  DoorSession door;
  door.configure();
  door.numbered_lists(30);
  door.caller_types({" ", "7\r", "\r", "\r", "\r", "Q\r"});
  door.run("velmor.cfg");
  EXPECT_EQ(pages_from_title(door), seq({title_page, "menu 1-18@3 prompt@22", "Top Ten List 7", "menu 7-24@3 prompt@22",
                                         "menu 25-30@3 prompt@10", "menu", "menu 1-18@3 prompt@22", exit_page}));
}

TEST(DoorMenu, TheTitleScreenCarriesItsLinesAndWaitsForOneKey) {
  DoorSession door;
  door.configure();
  door.index({});
  door.caller_types({"x", "Q\r"});
  door.run("velmor.cfg");
  const std::vector<Screen> screens = test::caller_screens(door.os.sent);
  const auto title =
      std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return test::page_of(s) == title_page; });
  ASSERT_NE(title, screens.end());
  EXPECT_EQ(test::filled_rows(*title), (std::vector<int>{1, 16, 17, 18, 19, 22}));
  EXPECT_EQ((*title)[18], test::centred("Version 3.0 ").substr(0, (*title)[18].size()));
  EXPECT_EQ((*title)[21], test::centred("Press any key to continue") + "x");  // the key, echoed
  // The one key was taken by the pause: the next page is the menu, not a reply to it.
  EXPECT_EQ(test::page_of(*(title + 1)), "menu prompt@4");
}

TEST(DoorMenu, AMissingTitleScreenIsReportedAndTheTitleLinesFollow) {
  DoorSession door;
  door.configure();
  door.index({});
  std::filesystem::remove(door.dir.path / "velmorg");
  door.caller_types({" ", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg"), 0);
  const std::vector<std::string> pages = door.pages();
  const auto menu = std::find(pages.begin(), pages.end(), "menu prompt@4");
  ASSERT_NE(menu, pages.end());
  const Screen title = test::caller_screens(door.os.sent)[static_cast<size_t>(menu - pages.begin()) - 1];
  EXPECT_EQ(test::page_of(title), "File not found!");
  EXPECT_EQ(title[21], test::centred("Press any key to continue"));
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR"));
}

// Quitting, in either case: the exit screen, the farewell lines, code 0, the line released and the
// drop file written back.
class DoorQuit : public ::testing::TestWithParam<std::string> {};

TEST_P(DoorQuit, ShowsTheExitScreenAndSaysGoodbye) {
  DoorSession door;
  door.configure();
  door.numbered_lists(3);
  door.caller_types({" ", GetParam() + "\r"});
  EXPECT_EQ(door.run("velmor.cfg"), 0);

  const Screen last = test::caller_screens(door.os.sent).back();
  EXPECT_EQ(last[2], test::centred("Vellimor's Top Ten - Version 3.0 ").substr(0, last[2].size()));
  EXPECT_FALSE(last[4].empty());
  EXPECT_FALSE(last[6].empty());
  EXPECT_EQ(last[8], test::centred("This Version Dedicated to the BBS Public"));
  const auto shows = [&](const std::string& text) {
    return std::any_of(last.begin() + 9, last.end(),
                       [&](const std::string& r) { return r.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(shows("Thank you for using Vellimor's Top Ten"));
  EXPECT_TRUE(shows("Please wait while The Late Night Board reloads."));
  EXPECT_EQ(door.os.line_closes, 1);
  EXPECT_NE(door.dir.read("DOOR.SYS"), test::door_sys_text());
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR"));
}

INSTANTIATE_TEST_SUITE_P(BothCases, DoorQuit, ::testing::Values("q", "Q"));

// A reply and the entry it chooses (0: none, the reply acts like ENTER), with 20 entries. The range
// is checked on the value as read (20.4 is above 20), the entry is its nearest whole number.
struct ReplyCase {
  std::string reply;
  int chosen;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << '"' << c.reply << "\" chooses " << c.chosen; }

class DoorReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(DoorReply, ChoosesAnEntryOrActsLikeEnter) {
  DoorSession door;
  door.configure();
  door.numbered_lists(20);
  door.caller_types({" ", GetParam().reply + "\r", "\r", "Q\r"});
  door.run("velmor.cfg");
  const std::vector<std::string> pages = pages_from_title(door);
  ASSERT_GE(pages.size(), 4u);
  ASSERT_EQ(pages[1], "menu 1-18@3 prompt@22");
  const int k = GetParam().chosen;
  if (k == 0) {
    EXPECT_EQ(pages[2], "menu 19-20@3 prompt@6");  // the listing goes on with the next entry
  } else {
    EXPECT_EQ(pages[2], "Top Ten List " + std::to_string(k));
    const int last = std::min(k + 17, 20);
    EXPECT_EQ(pages[3].substr(0, pages[3].find(" prompt")),
              "menu " + std::to_string(k) + "-" + std::to_string(last) + "@3");
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, DoorReply,
                         ::testing::Values(ReplyCase{"5", 5}, ReplyCase{" 5", 5}, ReplyCase{"5x", 5},
                                           ReplyCase{"+5", 5}, ReplyCase{".5e1", 5}, ReplyCase{"5 6", 5},
                                           ReplyCase{"20", 20}, ReplyCase{"1", 1}, ReplyCase{"1e1", 10},
                                           ReplyCase{"2.5", 2}, ReplyCase{"3.5", 4}, ReplyCase{"19.6", 20},
                                           ReplyCase{"20.4", 0}, ReplyCase{"20.5", 0}, ReplyCase{"0.5", 0},
                                           ReplyCase{"0", 0}, ReplyCase{"-3", 0}, ReplyCase{"x", 0}, ReplyCase{"21", 0},
                                           ReplyCase{"1e400", 0}, ReplyCase{"", 0}, ReplyCase{"QQ", 0},
                                           ReplyCase{"Q5", 0}));

TEST(DoorMenu, Entry1234IsShownAs234ButTyping1234ChoosesIt) {
  DoorSession door;
  door.configure();
  std::vector<test::IndexEntry> entries;
  for (int k = 1; k <= 1234; ++k)
    entries.push_back({"TT" + std::to_string(k) + ".LST", "TOP TEN LIST " + std::to_string(k)});
  door.index(entries);
  door.dir.write("LISTS/TT1234.LST", "Top Ten List 1234\r\n10. Ten\r\n");
  door.caller_types({" ", "1234\r", "\r", "Q\r"});
  door.run("velmor.cfg");

  EXPECT_EQ(pages_from_title(door),
            seq({title_page, "menu 1-18@3 prompt@22", "Top Ten List 1234", "menu 234-234@3 prompt@5", exit_page}));
  const std::vector<Screen> screens = test::caller_screens(door.os.sent);
  const auto last_page = std::find_if(screens.begin(), screens.end(),
                                      [](const Screen& s) { return test::page_of(s) == "menu 234-234@3 prompt@5"; });
  ASSERT_NE(last_page, screens.end());
  EXPECT_EQ((*last_page)[2], "234 - TOP TEN LIST 1234");
}

// The caller gets what the door sends between two waits together, in as few writes as the line
// takes, before the door waits: a typed digit's echo before the next key, a whole list page with its
// prompt when Enter comes. The writes carry the byte stream exactly as it was sent.
TEST(DoorMenu, EachScreenReachesTheCallerInAsFewWritesAsTheLineTakes) {
  DoorSession door;
  door.configure();
  door.numbered_lists(3);
  door.caller_types({" ", "2", "\r", "\r", "Q\r"});  // a second apart from 6 s on
  EXPECT_EQ(door.run("velmor.cfg"), 0);

  std::string joined;
  std::map<int64_t, std::string> at;  // what was written at each moment of the clock
  for (const FakePlatform::Write& w : door.os.writes) {
    EXPECT_LE(w.bytes.size(), line_send_chunk);
    joined += w.bytes;
    at[w.at_ms] += w.bytes;
  }
  EXPECT_EQ(joined, door.os.sent);
  const auto writes_at = [&](int64_t ms) {
    return std::count_if(door.os.writes.begin(), door.os.writes.end(), [ms](const auto& w) { return w.at_ms == ms; });
  };
  EXPECT_EQ(writes_at(7000), 1);
  // The echo, before the door waits for Enter; the reset that ends its colour goes with the next
  // screen, so the byte stream is what it was with the reset in the echo.
  EXPECT_EQ(at[7000], "\x1b[7;74f\x1b[1;36;40m2");
  EXPECT_TRUE(at[8000].starts_with("\x1b[0m\r\n"));
  const std::string& page = at[8000];
  EXPECT_NE(page.find("Top Ten List 2"), std::string::npos);
  EXPECT_EQ(writes_at(8000), static_cast<long>((page.size() + line_send_chunk - 1) / line_send_chunk));
}

// However the answer to the terminal query arrives, in pieces or late to the first request, none of
// it reaches the title pause or the menu reply: the caller's "2" chooses list 2.
struct QueryAnswerCase {
  const char* name;
  std::vector<std::pair<int64_t, std::string>> arrivals;
};

class DoorMenuQueryAnswers : public ::testing::TestWithParam<QueryAnswerCase> {};

TEST_P(DoorMenuQueryAnswers, NeverReachTheMenuReply) {
  DoorSession door;
  door.configure();
  door.numbered_lists(3);
  for (const auto& [at, bytes] : GetParam().arrivals) door.os.caller_sends(at, bytes);
  door.os.caller_sends(6000, " ");
  door.os.caller_sends(7000, "2\r");
  door.os.caller_sends(8000, "\r");
  door.os.caller_sends(9000, "Q\r");
  EXPECT_EQ(door.run("velmor.cfg"), 0);
  EXPECT_EQ(pages_from_title(door),
            seq({title_page, "menu 1-3@3 prompt@7", "Top Ten List 2", "menu 2-3@3 prompt@6", exit_page}));
}

const int64_t query_try_ms = 1978;  // one try's 2 seconds of delay

INSTANTIATE_TEST_SUITE_P(
    Cases, DoorMenuQueryAnswers,
    ::testing::Values(QueryAnswerCase{"in_pieces", {{100, "\x1b[2"}, {150, "4;"}, {900, "80R"}}},
                      QueryAnswerCase{"late_to_the_first_request",
                                      {{query_try_ms + 200, "\x1b[24;80R"}, {query_try_ms + 260, "\x1b[24;80R"}}},
                      QueryAnswerCase{"late_and_in_pieces",
                                      {{query_try_ms + 200, "\x1b[24"}, {query_try_ms + 900, ";80R\x1b[24;80R"}}}),
    [](const ::testing::TestParamInfo<QueryAnswerCase>& i) { return std::string(i.param.name); });

// "/NA" with a caller whose terminal never answers the query: ANSI all the same.
TEST(DoorMenu, ForcedAnsiWithASilentTerminal) {
  DoorSession door;
  door.configure();
  door.numbered_lists(3);
  bool forced_shown = false;
  door.os.on_send = [&](FakePlatform& os) {
    for (int r = 1; r <= ScreenModel::rows; ++r)
      if (screen_row_text(os.screen(), r).find("ANSI forced on!") != std::string::npos) forced_shown = true;
  };
  door.os.caller_sends(6000, " ");
  door.os.caller_sends(7000, "Q\r");
  EXPECT_EQ(door.run("velmor.cfg /na"), 0);

  EXPECT_TRUE(forced_shown);
  EXPECT_EQ(door.os.sent.find("ANSI forced on!"), std::string::npos);  // the caller does not see it
  EXPECT_EQ(pages_from_title(door), seq({title_page, "menu 1-3@3 prompt@7", exit_page}));
  EXPECT_NE(door.os.sent.find("\x1b[3;1f"), std::string::npos);
}

TEST(DoorMenu, ASilentTerminalWithoutTheSwitchGetsPlainText) {
  DoorSession door;
  door.configure();
  door.numbered_lists(3);
  door.os.caller_sends(6000, " ");
  door.os.caller_sends(7000, "Q\r");
  EXPECT_EQ(door.run("velmor.cfg"), 0);

  // Only the two terminal queries carry an ESC; the title screen is the plain one.
  std::string after_queries = door.os.sent;
  for (int i = 0; i < 2; ++i) after_queries.erase(after_queries.find("\x1b[6n"), 4);
  EXPECT_EQ(after_queries.find('\x1b'), std::string::npos);
  EXPECT_NE(door.os.sent.find("PLAIN TITLE SCREEN"), std::string::npos);
  EXPECT_NE(door.os.sent.find("  1 - TOP TEN LIST 1"), std::string::npos);
}

// However the data path is written, the list files are found below it.
class DoorDataPath : public ::testing::TestWithParam<std::string> {};

TEST_P(DoorDataPath, EndsInABackslash) {
  DoorSession door;
  door.configure({"Unused", GetParam()});
  door.numbered_lists(2);
  door.caller_types({" ", "2\r", "\r", "Q\r"});
  door.run("velmor.cfg");
  EXPECT_EQ(pages_from_title(door),
            seq({title_page, "menu 1-2@3 prompt@6", "Top Ten List 2", "menu 2-2@3 prompt@5", exit_page}));
}

INSTANTIATE_TEST_SUITE_P(Written, DoorDataPath,
                         ::testing::Values("C:\\LISTS", "C:\\LISTS\\", "   C:\\LISTS   ", "C:\\lists"));

// Without a data path the door cannot start: the error routine logs it before the title screen.
class DoorNoDataPath : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(DoorNoDataPath, EndsThroughTheErrorRoutine) {
  DoorSession door;
  door.configure(GetParam());
  door.caller_types({" ", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg"), 0);
  EXPECT_EQ(door.os.sent.find("TITLE SCREEN"), std::string::npos);
  const std::string log = door.dir.read("TAMBLN.ERR");
  EXPECT_EQ(log.rfind("Tamblin: ERROR #  5  in Line 110  ON ", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  EXPECT_EQ(door.dir.read("DOOR.SYS"), test::door_sys_text());  // nothing written back
}

INSTANTIATE_TEST_SUITE_P(Lines, DoorNoDataPath,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"Unused"},
                                           std::vector<std::string>{"Unused", ""},
                                           std::vector<std::string>{"Unused", "     "}));

// The index is read while the title screen waits for its key; what the sysop does to it from the
// shell meanwhile (velidx adding a list, the index mended) is what the menu after the key shows.
struct IndexAtTheTitleCase {
  const char* name;
  bool folder_in_its_place;  // the index cannot be read while the title screen is up
  int entries_after_shell;   // 0: the shell leaves the index alone
  std::string first_menu;
};

class DoorMenuIndexAtTheTitle : public ::testing::TestWithParam<IndexAtTheTitleCase> {};

TEST_P(DoorMenuIndexAtTheTitle, TheMenuShowsTheIndexAsItIsAtTheKey) {
  const IndexAtTheTitleCase& c = GetParam();
  DoorSession door;
  door.configure();
  door.numbered_lists(2);
  if (c.folder_in_its_place) {
    std::filesystem::remove(door.dir.path / "tentrix.idx");
    std::filesystem::create_directory(door.dir.path / "tentrix.idx");
  }
  door.os.sysop_presses(3000, Key::f5);  // at the title screen
  door.os.on_shell = [&](FakePlatform&) {
    if (c.folder_in_its_place) std::filesystem::remove(door.dir.path / "tentrix.idx");
    if (c.entries_after_shell > 0) door.numbered_lists(c.entries_after_shell);
  };
  door.caller_types({"\r", " ", "Q\r"});  // the continue prompt after the shell, then the title's key
  EXPECT_EQ(door.run("velmor.cfg"), 0);
  EXPECT_EQ(door.os.shell_runs, 1);
  const std::vector<std::string> pages = pages_from_title(door);
  const auto menu =
      std::find_if(pages.begin(), pages.end(), [](const std::string& p) { return p.starts_with("menu"); });
  ASSERT_NE(menu, pages.end()) << testing::PrintToString(pages);
  EXPECT_EQ(*menu, c.first_menu);
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR"));
}

INSTANTIATE_TEST_SUITE_P(Shells, DoorMenuIndexAtTheTitle,
                         ::testing::Values(IndexAtTheTitleCase{"left_alone", false, 0, "menu 1-2@3 prompt@6"},
                                           IndexAtTheTitleCase{"list_added", false, 3, "menu 1-3@3 prompt@7"},
                                           IndexAtTheTitleCase{"folder_replaced_by_the_index", true, 3,
                                                               "menu 1-3@3 prompt@7"}),
                         [](const auto& p) { return std::string(p.param.name); });

// velidx makes the index, never the door: a missing one is error 53 at 113 after the title's key,
// as the README says, and no empty index (an empty menu for every later caller) is left behind.
TEST(DoorMenu, AMissingIndexIsError53AndIsNotMade) {
  DoorSession door;
  door.configure();
  door.caller_types({" ", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg"), 0);  // the visit had begun
  EXPECT_EQ(door.dir.read("TAMBLN.ERR").rfind("Tamblin: ERROR #  53  in Line 113  ON ", 0), 0u);
  EXPECT_FALSE(door.dir.exists("tentrix.idx"));
  ASSERT_EQ(door.os.sysop_log.size(), 1u);  // a failure during a visit reaches the sysop's log too
  EXPECT_NE(door.os.sysop_log[0].find("ERROR #  53  in Line 113"), std::string::npos);
}

TEST(DoorMenu, AListFileThatIsGoneEndsThroughTheErrorRoutine) {
  DoorSession door;
  door.configure();
  door.index({{"GONE.LST", "A LIST THAT WAS DELETED"}});
  door.dir.write("LISTS/OTHER.LST", "Top Ten Others\r\n");
  door.caller_types({" ", "1\r", "\r", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg"), 0);
  const std::string log = door.dir.read("TAMBLN.ERR");
  EXPECT_EQ(log.rfind("Tamblin: ERROR #  53  in Line 130  ON ", 0), 0u) << log;
  EXPECT_EQ(pages_from_title(door).back(), "");  // the list viewer's clear screen, and nothing after it
}

TEST(DoorMenu, AListFolderThatIsGoneIsPathNotFound) {
  DoorSession door;
  door.configure({"Unused", "C:\\NOPE"});
  door.index({{"TT0101.95", "A LIST IN A FOLDER THAT IS NOT THERE"}});
  door.caller_types({" ", "1\r", "\r", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg"), 0);
  const std::string log = door.dir.read("TAMBLN.ERR");
  EXPECT_EQ(log.rfind("Tamblin: ERROR #  76  in Line 130  ON ", 0), 0u) << log;
}

}  // namespace
}  // namespace velmor
