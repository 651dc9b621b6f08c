// A whole door run inside a test: a fresh directory made the current one (the door opens its index
// and title screens by bare name), drive C mapped onto it, a fake platform, the kit, and readers of
// what the caller's screen showed.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "platform/fake_platform.h"
#include "pure/screen_model.h"
#include "support/temp_dir.h"

namespace velmor::test {

// One record of a test index: the list file's bare name and its title.
struct IndexEntry {
  std::string file_name;
  std::string title;
};

// The index file's bytes for these entries, laid out as the index builder writes them.
std::string index_bytes(const std::vector<IndexEntry>& entries);

// A DOOR.SYS for a caller on COM1 at 2400 baud with 60 minutes left (com_port_text "COM0:" makes
// the caller local instead).
std::string door_sys_text(const std::string& com_port_text = "COM1:");

// A screen as rows 1 to 25, each without its trailing blanks.
using Screen = std::vector<std::string>;

// The local screen model's rows.
Screen picture(const ScreenModel& s);

// Replays the bytes sent to the caller on an ANSI terminal of 80 columns and this many rows, and takes
// a picture just before every clear screen (ESC "[2J", or a form feed for a plain-text caller) and one
// at the end, so each picture is one page as the caller last saw it.
std::vector<Screen> caller_screens(const std::string& sent, int rows = ScreenModel::rows);

// The rows of a screen that hold anything but blanks.
std::vector<int> filled_rows(const Screen& screen);

// A short description of a screen: "menu 7-24@3 prompt@22" for a menu page (entries k1 to kn on
// rows from 3, the choice prompt on its row), "menu prompt@4" for one without entries, "menu" for a
// header alone; any other screen is described by its first filled row, trimmed.
std::string page_of(const Screen& screen);
std::vector<std::string> pages_of(const std::vector<Screen>& screens);

// The text as the output routine centres it on an 80-column row (leading blanks included).
std::string centred(const std::string& text);

// The local screen as it stood when the door read a byte from the caller, and how many bytes the
// caller had been sent by then: what both screens showed while the door waited.
struct CallerKeyMoment {
  ScreenModel local;
  size_t sent_bytes = 0;
};

// The fake platform that also takes a picture of the local screen whenever a local key is taken, so a
// local session, which sends nothing, can be followed page by page; and the moment of every byte
// read from the caller.
struct KeyWatchingPlatform : FakePlatform {
  std::vector<Screen> local_screens;
  std::vector<CallerKeyMoment> caller_key_moments;
  std::optional<Key> local_read_key() override;
  CallerLine& line() override { return line_; }

 private:
  struct KeyWatchingLine : FakePlatform::Line {
    explicit KeyWatchingLine(KeyWatchingPlatform& os) : Line(os), watching(os) {}
    int read_char() override;
    KeyWatchingPlatform& watching;
  };
  KeyWatchingLine line_{*this};
};

struct DoorSession {
  TempDir dir;
  std::filesystem::path old_cwd = std::filesystem::current_path();
  KeyWatchingPlatform os;
  Kit kit{os};

  DoorSession();
  ~DoorSession();
  DoorSession(const DoorSession&) = delete;
  DoorSession& operator=(const DoorSession&) = delete;

  // velmor.cfg naming C:\DOOR.SYS with the door's two lines after the kit's four (fewer when
  // door_lines is shorter); a caller on COM1 unless told otherwise; title screens that say so.
  void configure(const std::vector<std::string>& door_lines = {"Unused", "C:\\LISTS"},
                 const std::string& com_port_text = "COM1:");
  // tentrix.idx with these entries.
  void index(const std::vector<IndexEntry>& entries);
  // n entries; entry k is TT<k>.LST titled "TOP TEN LIST <k>", each with a list file in LISTS.
  void numbered_lists(int n);

  // The caller answers the terminal query at once and then types each reply a second apart,
  // starting after detection is over.
  void caller_types(const std::vector<std::string>& replies);
  // The sysop types each reply, one key at a time, a second apart (for local sessions).
  void sysop_types(const std::vector<std::string>& replies);

  // Runs the door as main does, with its endings; the exit code.
  int run(const std::string& command_line);

  std::vector<std::string> pages() const { return pages_of(caller_screens(os.sent)); }
};

}  // namespace velmor::test
