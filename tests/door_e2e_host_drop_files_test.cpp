// The built door on drop files exactly as the hosts write them, their names too: --check names the
// caller each file gives, and a whole visit on a default-mode pty with /FD serves the caller under
// the node number of the file (the watch socket's name shows it) and leaves the file as the host
// wrote it but for the lines meant to change, every line ended by CR LF.
#include <time.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "support/drop_file_fixtures.h"
#include "support/remote_door.h"

namespace velmor {
namespace {

using test::DropFixture;
using test::RemoteDoor;

int minute_now() {
  const time_t t = ::time(nullptr);
  tm local{};
  ::localtime_r(&t, &local);
  return local.tm_hour * 60 + local.tm_min;
}

struct HostFile {
  const DropFixture* fixture;
  int node;
  std::string caller;  // what --check says the file names, up to how the caller is served
  bool ready;          // false: --check flags WWIV's seconds in the minutes line
  // The lines written back after a visit of so many minutes in the door, by number; none for a file
  // that is never written back.
  std::map<size_t, std::string> (*changed)(int minutes);
};

void PrintTo(const HostFile& h, std::ostream* os) { *os << h.fixture->name; }

std::string minutes_text(int minutes, bool blank) { return (blank ? " " : "") + std::to_string(minutes); }

// The built door's check of the node, as the sysop runs it in the door directory.
std::string check_output(const TempDir& dir) {
  const std::string command = "cd '" + dir.path.string() + "' && VELMOR_DRIVE_C='" + dir.path.string() + "' '" +
                              VELMOR_BIN_DIR "/door/velmor' --check velmor.cfg /FD 2>&1";
  std::string said;
  FILE* p = ::popen(command.c_str(), "r");
  char buf[512];
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) said.append(buf, n);
  if (p) ::pclose(p);
  return said;
}

class HostDropFileVisit : public ::testing::TestWithParam<HostFile> {};

TEST_P(HostDropFileVisit, IsReadServedAndWrittenBackAsTheHostWroteIt) {
  const HostFile& h = GetParam();
  const DropFixture& f = *h.fixture;
  RemoteDoor door;
  test::lay_out_door(door.dir, "C:\\NODE\\" + f.file);
  door.dir.write("NODE/" + f.file, test::fixture_text(f));

  const std::string said = check_output(door.dir);
  EXPECT_NE(said.find("ok       the drop file C:\\NODE\\" + f.file + " names " + h.caller +
                      ", served on the standard handles\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("Ready: a caller can be served.\n") != std::string::npos, h.ready) << said;
  if (!h.ready) {
    EXPECT_NE(said.find("problem  the drop file gives more than a day left"), std::string::npos) << said;
  }

  const int start_minute = minute_now();
  door.start_on_pty({"velmor.cfg", "/FD"}, false);
  test::reach_menu(door);
  if (HasFatalFailure()) return;
  const std::filesystem::path socket = door.dir.path / ("velmor-node" + std::to_string(h.node) + ".sock");
  EXPECT_TRUE(std::filesystem::is_socket(std::filesystem::symlink_status(socket))) << socket;
  test::list_and_quit(door);
  const int passed = (minute_now() - start_minute + 1440) % 1440;
  door.expect_quiet_handles(true);

  const std::string after = door.dir.read("NODE/" + f.file);
  if (h.changed == nullptr) {
    EXPECT_EQ(after, test::fixture_text(f));
    return;
  }
  // The visit takes seconds, but may cross the turn of a minute.
  bool matched = false;
  for (int m = 0; m <= passed && !matched; ++m) {
    DropFixture expected = f;
    expected.changed_after_seven_minutes = h.changed(m);
    matched = after == test::written_back_text(expected);
  }
  EXPECT_TRUE(matched) << ::testing::PrintToString(after);
}

std::map<size_t, std::string> enigma_dorinfo(int m) { return {{11, " 30"}, {12, minutes_text(60 - m, true)}}; }
std::map<size_t, std::string> synchronet_dorinfo(int m) { return {{12, minutes_text(60 - m, true)}}; }
std::map<size_t, std::string> tribbs(int m) { return {{7, minutes_text(60 - m, false)}}; }
// WWIV's login time 0 is the door's start: the minutes used are the minutes in the door.
std::map<size_t, std::string> wwiv_callinfo(int m) {
  return {{5, minutes_text(60 - m, false)}, {9, minutes_text(m, false)}};
}

INSTANTIATE_TEST_SUITE_P(
    AsHostsWriteThem, HostDropFileVisit,
    ::testing::Values(
        HostFile{&test::enigma_node10_dorinfo_def, 10, "JOHN SMITH, security level 30, 60 minutes left", true,
                 enigma_dorinfo},
        HostFile{&test::enigma_node11_dorinfo_def, 11, "JOHN SMITH, security level 30, 60 minutes left", true,
                 enigma_dorinfo},
        HostFile{&test::synchronet_node10_dorinfo_def, 10, "JOHN SMITH, security level 30, 60 minutes left", true,
                 synchronet_dorinfo},
        HostFile{&test::synchronet_node16_dorinfo_def, 16, "JOHN SMITH, security level 30, 60 minutes left", true,
                 synchronet_dorinfo},
        HostFile{&test::synchronet_tribbs_sys, 1, "Marnie Quill, security level 50, 60 minutes left", true, tribbs},
        HostFile{&test::wwiv_callinfo_bbs, 1, "MARNIE QUILL, security level 50, 60 minutes left", true, wwiv_callinfo},
        // Its seconds read as minutes, as the README warns; the old record 999999 is held, not refused.
        HostFile{&test::wwiv_door32_sys, 1, "Marnie Quill, security level 50, 15180 minutes left", false, nullptr},
        HostFile{&test::wwiv_2004_door32_sys, 1, "Marnie Quill, security level 50, 3600 minutes left", false, nullptr}),
    [](const ::testing::TestParamInfo<HostFile>& i) { return std::string(i.param.fixture->name); });

}  // namespace
}  // namespace velmor
