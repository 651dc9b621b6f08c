/*
 * Holds sample drop files, the small text files a bulletin board leaves for a door, as data for
 * tests. Each fixture gives a file name, the lines, their line end and, where the file is written
 * back, the lines that differ seven minutes later. fixture_text joins the lines into the bytes to
 * be read, and written_back_text applies the changes to the same lines to give the expected
 * output. Two functions at the end gather fixtures for tests that run over many of them; the
 * others are reached by name. Some fixtures are copies of earlier ones, so the order of the
 * definitions matters.
 */
#include "support/drop_file_fixtures.h"

namespace velmor::test {

// GoogleTest finds this overload through the argument's namespace and uses it wherever it prints a
// fixture, so a parameterised test shows a short name instead of a dump of the object.
void PrintTo(const DropFixture& f, std::ostream* os) { *os << f.name; }

std::string fixture_text(const DropFixture& f) {
  std::string out;
  for (size_t i = 0; i < f.lines.size(); ++i)
    out += f.lines[i] + (f.line_end != "mixed" ? f.line_end : i % 2 == 0 ? "\n" : "\r\n");
  return out;
}

// Gives the whole expected file, not just the changes: a line that no pair names must come back
// exactly as it was read. Time left shows the pattern, as 60 minutes become 53 after seven. Other
// pairs hold a value put into its usual form, such as " Y " coming back as "Y" in edge_tribbs_sys.
std::string written_back_text(const DropFixture& f) {
  // A copy, because the fixtures are const and serve fixture_text with their original lines.
  std::vector<std::string> lines = f.lines;
  for (const auto& [n, text] : f.changed_after_seven_minutes) {
    // Grows the file when a pair names a line past its end, with empty lines in any gap.
    // edge_userinfo_dat has ten lines, and its pairs for 11 to 19 bring it to nineteen. The size
    // never shrinks, so the pairs may stand in any order.
    if (lines.size() < n) lines.resize(n);
    // Line numbers count from 1, so {5, "53"} replaces lines[4]. A pair with number 0 would index
    // outside the vector.
    lines[n - 1] = text;
  }
  std::string out;
  // The fixture's line_end plays no part here: a file read with LF or mixed ends, such as
  // synchronet_sfdoors_dat, is still expected back with CR LF throughout.
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// WWIV: a bare port number in line 29, LF and CR LF by turns, and 0 where the login time belongs
// (line 11): the call is counted from the door's start.
const DropFixture wwiv_callinfo_bbs{.name = "wwiv_callinfo_bbs",
                                    .file = "callinfo.bbs",
                                    .lines = {"MARNIE QUILL",
                                              "4",
                                              "HARBOUR TOWN, ME",
                                              "50",
                                              "60",
                                              "COLOR",
                                              "SECRET",
                                              "7",
                                              "4",
                                              "10:45",  // 1-10
                                              "0",
                                              "A",
                                              "0",
                                              "1000",
                                              "0",
                                              "0",
                                              "207-555-0142",
                                              "12/20/95 21:30",
                                              "NOVICE",
                                              "Z",  // 11-20
                                              "12/20/95",
                                              "42",
                                              "24",
                                              "0",
                                              "3",
                                              "12",
                                              "8  { Databits }",
                                              "REMOTE",
                                              "1",
                                              "01/01/70",  // 21-30
                                              "19200",
                                              "FALSE",
                                              "Normal Connection",
                                              "12/31/99 23:59",
                                              "1",
                                              "0"},  // 31-36
                                    .line_end = "mixed",
                                    .changed_after_seven_minutes = {{5, "53"}, {9, "7"}}};

// 30 lines (node 1 and empty texts come back in 31 to 36), a rate with no code, colour in small
// letters, a login before midnight, a count past its field.
const DropFixture edge_callinfo_bbs{
    .name = "edge_callinfo_bbs",
    .file = "CALLINFO.BBS",
    .lines = {"LARS EKLUND",
              "57600",
              "STOCKHOLM",
              "10",
              "60",
              "color",
              "",
              "0",
              "0",
              "",  // 1-10
              "23:50 12/20/95",
              "",
              "99999999999",
              "0",
              "0",
              "-1",
              "",
              "01/23/90 01:23",
              "",
              "",  // 11-20
              "",
              "1",
              "0",
              "",
              "0",
              "0",
              "",
              "REMOTE",
              "COM2",
              ""},  // 21-30
    .line_end = "\r\n",
    .changed_after_seven_minutes = {
        {5, "53"}, {9, "666"}, {31, ""}, {32, ""}, {33, ""}, {34, ""}, {35, "1"}, {36, ""}}};

// ENiGMA½: the rate alone in line 5, numbers without a leading blank.
const DropFixture enigma_dorinfo_def{.name = "enigma_dorinfo_def",
                                     .file = "DORINFO1.DEF",
                                     .lines = {"Late Night BBS", "Marnie", "Quillfeather", "COM1", "57600", "0", "JOHN",
                                               "SMITH", "Springfield, IL", "1", "30", "60", "-1"},
                                     .line_end = "\r\n",
                                     .changed_after_seven_minutes = {{11, " 30"}, {12, " 53"}}};

// ENiGMA½'s names for nodes 10 and 11: 0, then small letters in a name of capitals.
const DropFixture enigma_node10_dorinfo_def = [] {
  // The lines, the line end and the expected changes all come from the copy, so an edit to
  // enigma_dorinfo_def reaches nodes 10 and 11 as well. Objects in one source file are initialised
  // from top to bottom, so the fixture copied here must stay above this one; otherwise it would be
  // read before it is built.
  DropFixture f = enigma_dorinfo_def;
  f.name = "enigma_node10_dorinfo_def";
  f.file = "DORINFO0.DEF";
  return f;
}();
// Only the name and the file differ from the fixture it copies. DORINFOa.DEF is one letter's case
// away from Synchronet's DORINFOA.DEF for node 10, so a comparison that ignores case cannot tell
// the two nodes apart.
const DropFixture enigma_node11_dorinfo_def = [] {
  DropFixture f = enigma_dorinfo_def;
  f.name = "enigma_node11_dorinfo_def";
  f.file = "DORINFOa.DEF";
  return f;
}();

// Synchronet's names for nodes 10 and 16, the node in hexadecimal; LF, as for its native programs.
const DropFixture synchronet_node10_dorinfo_def{
    .name = "synchronet_node10_dorinfo_def",
    .file = "DORINFOA.DEF",
    .lines = {"Late Night BBS", "Marnie", "Quillfeather", "COM1", "38400 BAUD,N,8,1", "0", "JOHN", "SMITH",
              "Springfield, IL", "1", " 30", " 60", "-1"},
    .line_end = "\n",
    .changed_after_seven_minutes = {{12, " 53"}}};
// Sixteen is 10 in hexadecimal, so this name has two digits where node 10 has the single letter A.
// Read as decimal, the same name would mean node 10. The contents are those of the node 10
// fixture, which has to be defined first.
const DropFixture synchronet_node16_dorinfo_def = [] {
  DropFixture f = synchronet_node10_dorinfo_def;
  f.name = "synchronet_node16_dorinfo_def";
  f.file = "DORINFO10.DEF";
  return f;
}();

// A local caller on node 3 in a small-letter name, 12 lines, a negative level, a DOS-style blank.
const DropFixture edge_dorinfo_def{.name = "edge_dorinfo_def",
                                   .file = "dorinfo3.def",
                                   .lines = {"  Late Night BBS  ", "Marnie", "Quillfeather", "COM0", "0 BAUD,N,8,1",
                                             "0", "LARS", "EKLUND", "Stockholm", "0", "-5", " 45"},
                                   .line_end = "\n",
                                   .changed_after_seven_minutes = {{1, "Late Night BBS"}, {12, " 38"}}};

// Synchronet: LF, download allowances in bytes past the int32 fields.
const DropFixture synchronet_sfdoors_dat{.name = "synchronet_sfdoors_dat",
                                         .file = "SFDOORS.DAT",
                                         .lines = {"7",
                                                   "Marnie Quill",
                                                   "SECRET",
                                                   "Marnie",
                                                   "115200",
                                                   "1",
                                                   "60",
                                                   "38940",
                                                   "/sbbs/node1/",
                                                   "TRUE",  // 1-10
                                                   "90",
                                                   "3",
                                                   "12",
                                                   "240",
                                                   "38700",
                                                   "0",
                                                   "FALSE",
                                                   "FALSE",
                                                   "FALSE",
                                                   "0",  // 11-20
                                                   "TRUE",
                                                   "/sbbs/data/",
                                                   "/sbbs/data/dirs/",
                                                   "1",
                                                   "0",
                                                   "0",
                                                   "4294967296",
                                                   "2147483648",
                                                   "120",  // 21-29
                                                   "480",
                                                   "207-555-0142",
                                                   "Harbour Town, ME",
                                                   "0"},  // 30-33
                                         .line_end = "\n",
                                         .changed_after_seven_minutes = {{7, "53"}}};

// A local caller, ANSI in small letters, a login at 9:05, an empty error-correction line, a kept
// number past its field, no line 33.
const DropFixture edge_sfdoors_dat{.name = "edge_sfdoors_dat",
                                   .file = "SFDOORS.DAT",
                                   .lines = {"1",     "Lars Eklund",
                                             "",      "Lars",
                                             "0",     "0",
                                             "60",    "0",
                                             "",      "true",  // 1-10
                                             "10",    "0",
                                             "0",     "40000",
                                             "32700", "0",
                                             "",      "",
                                             "",      "",  // 11-20
                                             "",      "",
                                             "",      "2",
                                             "0",     "0",
                                             "0",     "0",
                                             "0",     "0",  // 21-30
                                             "",      "Stockholm"},
                                   .line_end = "\r\n",
                                   .changed_after_seven_minutes = {{7, "53"}, {21, "FALSE"}}};

const DropFixture wildcat_userinfo_dat{
    .name = "wildcat_userinfo_dat",
    .file = "USERINFO.DAT",
    .lines = {"MARNIE QUILL", "2400", "COM1", "N", "Y", "10:45 12/21/95", "12/20/95", "60", "ANSI", "24", "1", "N",
              "42", "207-555-0142", "MQ", "Z", "0", "1024", "12/19/95"},
    .line_end = "\r\n",
    .changed_after_seven_minutes = {{8, "53"}}};

// Ten lines: the others come back empty and 0; a small y; a kept number past its field.
const DropFixture edge_userinfo_dat{.name = "edge_userinfo_dat",
                                    .file = "userinfo.dat",
                                    .lines = {"LARS EKLUND", "LOCAL", "", "", "y", "", "", "60", "", "32768"},
                                    .line_end = "\n",
                                    .changed_after_seven_minutes = {{5, "N"},
                                                                    {8, "53"},
                                                                    {11, "0"},
                                                                    {12, ""},
                                                                    {13, "0"},
                                                                    {14, ""},
                                                                    {15, ""},
                                                                    {16, ""},
                                                                    {17, "0"},
                                                                    {18, "0"},
                                                                    {19, ""}}};

// The whole record is a single line with its fields parted by blanks, and the caller's name takes
// up two of them. The port and node are not in it, so they come as two extra configuration lines.
// No changes are listed, and written_back_fixtures leaves this fixture out.
const DropFixture gt_gtuser_bbs{.name = "gt_gtuser_bbs",
                                .file = "GTUSER.BBS",
                                .lines = {"5 MARNIE QUILL 1 19200,2400 ANSI 12/20/95 60 90 10:45"},
                                .line_end = "\r\n",
                                .config_extra = {"2", "3"}};

// No last name, a local caller, a login before midnight, no port or node lines.
const DropFixture edge_gtuser_bbs{.name = "edge_gtuser_bbs",
                                  .file = "gtuser.bbs",
                                  .lines = {"  % LARS ; X LOCAL MONO 01/01/80 900 720 23:50  "},
                                  .line_end = "\n"};

// IcyBoard: the speed in the port line (past its int16 field).
const DropFixture icyboard_tribbs_sys{
    .name = "icyboard_tribbs_sys",
    .file = "TRIBBS.SYS",
    .lines = {"7", "Marnie Quill", "SECRET", "50", "N", "Y", "60", "207-555-0142", "Harbour Town, ME", "01/01/70", "1",
              "57600", "57600", "57600", "N", "Y", "IcyBoard Test", "Icy Sysop"},
    .line_end = "\r\n",
    .changed_after_seven_minutes = {{7, "53"}}};

// Synchronet: 19 lines, the 19th the caller's alias, which goes back as read; LF.
const DropFixture synchronet_tribbs_sys{
    .name = "synchronet_tribbs_sys",
    .file = "TRIBBS.SYS",
    .lines = {"7", "Marnie Quill", "SECRET", "50", "N", "Y", "60", "207-555-0142", "Harbour Town, ME", "01/01/70", "1",
              "1", "38400", "38400", "Y", "N", "Late Night BBS", "Marnie Quillfeather", "MQ"},
    .line_end = "\n",
    .changed_after_seven_minutes = {{7, "53"}}};

// WWIV's door32.sys, never written back: comm type 0 beside a real descriptor and seconds in the
// minutes line 9 (253 minutes), and as it was from 2004 to 2016, 999999 in the record line 5.
const DropFixture wwiv_door32_sys{
    .name = "wwiv_door32_sys",
    .file = "door32.sys",
    .lines = {"0", "9", "38400", "WWIV 5.8.0", "1", "Marnie Quill", "MARNIE", "50", "15180", "1", "1"},
    .line_end = "\n"};
const DropFixture wwiv_2004_door32_sys{
    .name = "wwiv_2004_door32_sys",
    .file = "door32.sys",
    .lines = {"0", "9", "38400", "WWIV 5.0", "999999", "Marnie Quill", "MARNIE", "50", "3600", "1", "1"},
    .line_end = "\n"};

// Blanks kept in line 2, trimmed in 5 and 6; a local caller; no sysop name.
const DropFixture edge_tribbs_sys{.name = "edge_tribbs_sys",
                                  .file = "tribbs.sys",
                                  .lines = {"1", "Lars Eklund  ", "", "10", " Y ", " y ", "60", "", "", "", "2", "1",
                                            "0", "0", " kept as is ", "N", "Late Night BBS", ""},
                                  .line_end = "\n",
                                  .changed_after_seven_minutes = {{5, "Y"}, {6, "N"}, {7, "53"}}};

namespace {

// The 52 lines of a DOOR.SYS for MARNIE QUILL on node 1, with the host's port, speed and time left.
std::vector<std::string> door_sys_lines(const std::string& port, const std::string& speed, const std::string& seconds,
                                        const std::string& minutes) {
  // clang-format off
  return {port,        speed,         "8",        "1",          speed,        "Y",          "N",
          "Y",         "Y",           "MARNIE QUILL", "HARBOUR TOWN, ME", "207-555-0142", "207-555-0199",
          "",          "50",          "12",       "12-20-95",   seconds,      minutes,      "GR",
          "24",        "N",           "1",        "1",          "12-31-99",   "1",          "Z",
          "0",         "0",           "0",        "9999",       "01-01-70",   "/srv/bbs/",  "/srv/bbs/",
          "Marnie",    "MARNIE",      "00:00",    "Y",          "Y",          "N",          "7",
          "0",         "12-20-95",    "10:45",    "09:15",      "9999",       "0",          "0",
          "0",         "A comment",   "0",        "0"};
  // clang-format on
}

}  // namespace

const DropFixture enigma_door_sys{.name = "enigma_door_sys",
                                  .file = "DOOR.SYS",
                                  .lines = door_sys_lines("COM1:", "57600", "15360", "256"),
                                  .line_end = "\r\n"};
// One hour left, as 3600 seconds and 60 minutes, with LF line ends where the ENiGMA½ file above
// has CR LF.
const DropFixture synchronet_door_sys{.name = "synchronet_door_sys",
                                      .file = "DOOR.SYS",
                                      .lines = door_sys_lines("COM1:", "38400", "3600", "60"),
                                      .line_end = "\n"};
// The port is written without its colon, COM1 instead of COM1:, which is the only difference in
// the lines from the Synchronet fixture.
const DropFixture wwiv_door_sys{.name = "wwiv_door_sys",
                                .file = "door.sys",
                                .lines = door_sys_lines("COM1", "38400", "3600", "60"),
                                .line_end = "\n"};
// The same bytes as the Synchronet fixture; only the file name differs, in small letters instead
// of capitals.
const DropFixture mystic_door_sys{.name = "mystic_door_sys",
                                  .file = "door.sys",
                                  .lines = door_sys_lines("COM1:", "38400", "3600", "60"),
                                  .line_end = "\n"};
// Built in a lambda so that single lines can be altered before the object becomes const.
const DropFixture envy_door_sys = [] {
  DropFixture f{.name = "envy_door_sys",
                .file = "door.sys",
                .lines = door_sys_lines("COM1:", "38400", "3600", "60"),
                .line_end = "\r\n"};
  f.lines[32] = f.lines[33] = "";
  return f;
}();

// Each fixture here lists its changes, so written_back_text gives a meaningful result for it. The
// list is kept by hand: a new fixture of a format that is written back is not covered until it is
// added. The copies are made at the call, so a static initialiser in another source file must not
// call this, as the fixtures might not be built yet.
std::vector<DropFixture> written_back_fixtures() {
  return {wwiv_callinfo_bbs,
          edge_callinfo_bbs,
          enigma_dorinfo_def,
          enigma_node10_dorinfo_def,
          enigma_node11_dorinfo_def,
          synchronet_node10_dorinfo_def,
          synchronet_node16_dorinfo_def,
          edge_dorinfo_def,
          synchronet_sfdoors_dat,
          edge_sfdoors_dat,
          wildcat_userinfo_dat,
          edge_userinfo_dat,
          icyboard_tribbs_sys,
          synchronet_tribbs_sys,
          edge_tribbs_sys};
}

std::vector<DropFixture> all_fixtures() {
  // The written-back fixtures come first and in the same order, so an index into that list names
  // the same fixture here.
  std::vector<DropFixture> all = written_back_fixtures();
  all.push_back(gt_gtuser_bbs);
  all.push_back(edge_gtuser_bbs);
  return all;
}

}  // namespace velmor::test
