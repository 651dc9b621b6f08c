/*
 * Runs a whole door against a fake platform and boils down what it showed to short texts that a
 * test can compare. A test first writes the files with configure and index or numbered_lists, then
 * queues timed input with caller_types or sysop_types, and calls run last. The bytes in os.sent
 * then go through caller_screens, which cuts them into one Screen per page, and page_of, which
 * describes each. A local session is followed through local_screens instead.
 */
#include "support/door_session.h"

#include <algorithm>

#include "door/door.h"
#include "kit/session/session_end.h"
#include "list_index/record.h"
#include "support/caller_terminal.h"

namespace velmor::test {
namespace {

// The caller's replies start once terminal detection (two waits of about two seconds) is over.
constexpr int64_t first_reply_ms = 6000;
constexpr int64_t reply_step_ms = 1000;

// For an empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the whole text
// is erased.
std::string right_trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : right_trimmed(s.substr(a));
}

// The entry number of a menu row ("  7 - TITLE"), or 0 when the row is no entry line.
int entry_number(const std::string& row) {
  // The number fills the first three columns, with " - " right behind it: "  7 - TITLE" gives 7
  // and " 12 - TITLE" gives 12. Six characters are the least that can hold both parts.
  if (row.size() < 6 || row.compare(3, 3, " - ") != 0) return 0;
  int n = 0;
  for (char c : row.substr(0, 3)) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

Screen picture(const ScreenModel& s) {
  Screen rows;
  for (int r = 1; r <= ScreenModel::rows; ++r) {
    std::string row = screen_row_text(s, r);
    std::replace(row.begin(), row.end(), '\0', ' ');  // an empty cell
    rows.push_back(right_trimmed(row));
  }
  return rows;
}

std::optional<Key> KeyWatchingPlatform::local_read_key() {
  const std::optional<Key> key = FakePlatform::local_read_key();
  // Taken after the key has arrived but before the door can act on it, so the picture is the page
  // the key answers. A poll that finds no key adds nothing.
  if (key) local_screens.push_back(picture(screen()));
  return key;
}

int KeyWatchingPlatform::KeyWatchingLine::read_char() {
  // Recorded before the read and only when a byte is waiting, so reads that find nothing leave no
  // moment behind.
  if (data_waiting()) watching.caller_key_moments.push_back({watching.screen(), watching.sent.size()});
  return Line::read_char();
}

std::string index_bytes(const std::vector<IndexEntry>& entries) {
  using namespace list_index_layout;
  std::string out;
  for (const IndexEntry& e : entries) {
    // Starts as all blanks, so whatever the two fields leave unfilled in the record stays blank.
    std::string r(record_size, ' ');
    put_field(r, file_name, e.file_name);
    put_field(r, title, e.title);
    out += r;
  }
  return out;
}

std::string door_sys_text(const std::string& com_port_text) {
  // clang-format off
  const std::vector<std::string> lines = {
      com_port_text, "2400", "8", "1", "2400", "Y", "N", "Y", "Y", "Marnie Quillfeather", "Harbour Town, ME",
      "207-555-0142", "207-555-0199", "", "100", "42", "12-20-95", "3600", "60", "GR", "24", "N", "1,2,3", "1",
      "12-31-99", "1", "Z", "3", "12", "0", "2048", "01-01-70", "C:\\BBS\\", "C:\\BBS\\GEN\\", "Marnie",
      "Marnie", "00:05", "Y", "N", "Y", "7", "0", "12-20-95", "", "21:00", "9999", "0", "120", "480",
      "Tries every door twice", "0", "17"};
  // clang-format on
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::vector<Screen> caller_screens(const std::string& sent, int rows) {
  static const std::string clear = "\x1b[2J";
  std::vector<Screen> screens;
  ScreenModel s = empty_terminal(rows);
  size_t from = 0;
  // npos is the largest size_t, so std::min picks the nearer clear, or the only one there is, and
  // gives npos when neither is left.
  const auto next_clear = [&](size_t after) { return std::min(sent.find(clear, after), sent.find(form_feed, after)); };
  for (size_t at = next_clear(0); at != std::string::npos; at = next_clear(at + 1)) {
    replay(s, std::string_view(sent).substr(from, at - from));
    screens.push_back(picture(s));
    // The clear itself stays at the head of the next piece, and the search goes on one byte past
    // it so that it is not found again. "A\fB" gives two pictures, A and B; a stream that opens
    // with a clear gives an empty picture first.
    from = at;
  }
  replay(s, std::string_view(sent).substr(from));
  screens.push_back(picture(s));
  return screens;
}

std::vector<int> filled_rows(const Screen& screen) {
  std::vector<int> rows;
  for (size_t i = 0; i < screen.size(); ++i)
    if (!screen[i].empty()) rows.push_back(static_cast<int>(i + 1));
  return rows;
}

// Reads rows 1 and 2 without a size check, so the screen must have at least two rows, as those
// from picture do.
std::string page_of(const Screen& screen) {
  const bool menu = screen[0].find("Vellimor's Top Ten - ") != std::string::npos && screen[1].empty();
  if (!menu) {
    for (const std::string& row : screen)
      if (!row.empty()) return trimmed(row);
    return "";
  }
  std::string out = "menu";
  int first = 0, last = 0, first_row = 0, prompt_row = 0;
  for (size_t i = 2; i < screen.size(); ++i) {
    const int k = entry_number(screen[i]);
    if (k != 0 && first == 0) first = k, first_row = static_cast<int>(i + 1);
    // The mark lands before the range, which is added after the loop: entries 7, 8 and 10 from row
    // 3 on give "menu gap 7-10@3".
    if (k != 0 && k != last + 1 && last != 0) out += " gap";  // entries not counting up in order
    if (k != 0) last = k;
    if (screen[i].find("Enter Number, Q to Quit") != std::string::npos) prompt_row = static_cast<int>(i + 1);
  }
  if (first != 0) out += " " + std::to_string(first) + "-" + std::to_string(last) + "@" + std::to_string(first_row);
  if (prompt_row != 0) out += " prompt@" + std::to_string(prompt_row);
  return out;
}

std::vector<std::string> pages_of(const std::vector<Screen>& screens) {
  std::vector<std::string> out;
  for (const Screen& s : screens) out.push_back(page_of(s));
  return out;
}

std::string centred(const std::string& text) {
  // The length is made an int before use, so a text longer than the row gives a negative n and no
  // blanks. With 20 characters n is 60 and 29 blanks go in front; with 78 or more there are none.
  const int n = 80 - static_cast<int>(text.size());
  return std::string(n >= 2 ? n / 2 - 1 : 0, ' ') + text;
}

DoorSession::DoorSession() {
  // old_cwd has already been set by its member initialiser, so the directory to return to is known
  // before this change.
  std::filesystem::current_path(dir.path);
  os.environment["VELMOR_DRIVE_C"] = dir.path.string();
}

DoorSession::~DoorSession() {
  std::error_code ignored;
  // Runs before the members are destroyed, so the process has left the temporary directory by the
  // time dir goes. The error_code overload keeps a failure from throwing out of the destructor.
  std::filesystem::current_path(old_cwd, ignored);
}

void DoorSession::configure(const std::vector<std::string>& door_lines, const std::string& com_port_text) {
  std::string cfg = "C:\\DOOR.SYS\r\nThe Late Night Board\r\nMarnie\r\nQuillfeather\r\n";
  for (const std::string& l : door_lines) cfg += l + "\r\n";
  dir.write("velmor.cfg", cfg);
  dir.write("DOOR.SYS", door_sys_text(com_port_text));
  dir.write("velmor", "PLAIN TITLE SCREEN\r\n");
  dir.write("velmorg", "ANSI TITLE SCREEN\r\n");
}

void DoorSession::index(const std::vector<IndexEntry>& entries) { dir.write(list_index_name, index_bytes(entries)); }

void DoorSession::numbered_lists(int n) {
  std::vector<IndexEntry> entries;
  for (int k = 1; k <= n; ++k) {
    const std::string name = "TT" + std::to_string(k) + ".LST";
    entries.push_back({name, "TOP TEN LIST " + std::to_string(k)});
    // The folder matches C:\LISTS, the second door line that configure writes by default.
    dir.write("LISTS/" + name, "Top Ten List " + std::to_string(k) + "\r\nSecond line\r\n10. Ten\r\n 9. Nine\r\n");
  }
  index(entries);
}

void DoorSession::caller_types(const std::vector<std::string>& replies) {
  // A cursor position report for row 1, column 1, sent after 100 ms as the answer to the terminal
  // query. The replies follow at 6000, 7000, 8000 ms and so on.
  os.caller_sends(100, "\x1b[1;1R");
  int64_t at = first_reply_ms;
  for (const std::string& r : replies) {
    os.caller_sends(at, r);
    at += reply_step_ms;
  }
}

void DoorSession::sysop_types(const std::vector<std::string>& replies) {
  int64_t at = first_reply_ms;
  for (const std::string& r : replies) {
    // All keys of one reply share the same moment; only the next reply comes a second later.
    for (char c : r) os.sysop_presses(at, Key::character(c));
    at += reply_step_ms;
  }
}

int DoorSession::run(const std::string& command_line) {
  return run_with_endings(kit, [&] { run_door(kit, command_line); });
}

}  // namespace velmor::test
