// Drop files as BBS packages write them, and ones at the edges of their formats, for the readers'
// tests, the node check and whole visits. Each is for a caller who logged on at 10:45 with 60
// minutes left (WWIV's DOOR32.SYS gives seconds there), read at 10:49 on 12-21-1995 (the fake
// platform's clock). The USERINFO.DAT ones lie
// beside the DOOR.SYS of door_session.h's door_sys_text().
#pragma once
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace velmor::test {

struct DropFixture {
  const char* name;
  std::string file;                // the name in node 1's folder, as the package writes it
  std::vector<std::string> lines;  // the file's lines
  std::string line_end;            // as the package ends them ("mixed": LF and CR LF by turns)
  // The lines the write-back changes after a visit of seven minutes in which nothing else changed,
  // by line number, as they are then written.
  std::map<size_t, std::string> changed_after_seven_minutes = {};
  std::vector<std::string> config_extra = {};  // configuration lines 5 and 6 where the format takes them
};

// A fixture by its name in test output.
void PrintTo(const DropFixture& f, std::ostream* os);

// The file's bytes, with the fixture's line ends.
std::string fixture_text(const DropFixture& f);
// The bytes the door writes back after seven minutes: CR LF ends, the changed lines replaced; a
// missing line that the write-back adds is given in changed_after_seven_minutes too.
std::string written_back_text(const DropFixture& f);

// One of the six formats, as a package writes it and at the edges, and WWIV's DOOR32.SYS.
extern const DropFixture wwiv_callinfo_bbs, edge_callinfo_bbs;
extern const DropFixture enigma_dorinfo_def, edge_dorinfo_def;
extern const DropFixture enigma_node10_dorinfo_def, enigma_node11_dorinfo_def;
extern const DropFixture synchronet_node10_dorinfo_def, synchronet_node16_dorinfo_def;
extern const DropFixture synchronet_sfdoors_dat, edge_sfdoors_dat;
extern const DropFixture wildcat_userinfo_dat, edge_userinfo_dat;
extern const DropFixture gt_gtuser_bbs, edge_gtuser_bbs;
extern const DropFixture icyboard_tribbs_sys, synchronet_tribbs_sys, edge_tribbs_sys;
extern const DropFixture wwiv_door32_sys, wwiv_2004_door32_sys;

// DOOR.SYS as each Linux host writes it, for its recipe in examples/hosts: ENiGMA½'s upper case
// with CR LF, at 57600 and always 256 minutes (15360 seconds) left; Synchronet's upper case with
// LF; WWIV's lower case with LF and COM1 without its colon; Mystic's lower case with LF; Envy's
// lower case with CR LF and lines 33 and 34 empty.
extern const DropFixture enigma_door_sys, synchronet_door_sys, wwiv_door_sys, mystic_door_sys, envy_door_sys;

// Every fixture that is written back, and all of them.
std::vector<DropFixture> written_back_fixtures();
std::vector<DropFixture> all_fixtures();

}  // namespace velmor::test
