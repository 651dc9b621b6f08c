#include "platform/host_terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1  // curses functions, not macros that take names like erase() and move()
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/local_keys.h"
#include "pure/cp437.h"

namespace velmor {

// How one PC attribute is shown: curses attributes and a colour pair.
struct CellLook {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

struct HostTerminal {
  SCREEN* screen = nullptr;
  HostTerminalOptions options;
  std::array<CellLook, 256> looks{};
  // What the terminal shows now, so that a draw sends only what changed.
  std::array<Cell, ScreenModel::rows * ScreenModel::cols> shown{};
  uint64_t drawn_changes = 0;
  int drawn_row = 0;
  int drawn_col = 0;
  bool drawn_cursor_visible = false;
  bool stale = true;  // every cell must be drawn: nothing drawn yet, or the terminal was resized
  // The size of the terminal the notice "too small" was drawn for (0 while the model is shown).
  int notice_rows = 0;
  int notice_cols = 0;
  std::optional<int> served_node;     // the node whose caller the door serves on its line
  std::vector<HostKeyEvent> pending;  // the start of a key whose rest may still come
};

namespace {

HostTerminal* live_terminal = nullptr;

// PC colour order (black blue green cyan red magenta brown grey) to curses colour numbers.
constexpr std::array<short, 8> curses_colour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// ncursesw draws CP437's glyphs only in a UTF-8 locale; a terminal today shows UTF-8 even when the
// door was started without a locale. Only the character type is set, so numbers keep their format.
void choose_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool can_place_cursor() {
  const char* cup = tigetstr("cup");
  return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}

void set_input_modes() {
  raw();  // Ctrl-C, Ctrl-Z and Ctrl-S are keys here, not signals to the door
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(25);
}

// Pair numbers put white on black at pair 0, so that 8 colours fit the 64 pairs of small terminals.
short pair_number(short fore, short back, int fore_count) {
  return static_cast<short>(back * fore_count + (fore ^ COLOR_WHITE));
}

// Fills the table of looks; foreground counts: 16 (bright colours 8-15), 8 (bright shown bold), 0 (none).
void set_up_colours(HostTerminal& t) {
  int fore_count = 0;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 128)
      fore_count = 16;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64)
      fore_count = 8;
  }
  if (fore_count > 0) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (short back = 0; back < 8; ++back)
      for (short fore = 0; fore < fore_count; ++fore)
        if (const short pair = pair_number(fore, back, fore_count); pair != 0) init_pair(pair, fore, back);
  }
  for (int attr = 0; attr < 256; ++attr) {
    const int fore = attr & 0x0F;
    const int back = (attr >> 4) & 0x07;
    CellLook& look = t.looks[attr];
    if (attr & 0x80) look.attrs |= A_BLINK;
    if (fore >= 8 && fore_count < 16) look.attrs |= A_BOLD;
    if (fore_count == 0) {
      if (back != 0) look.attrs |= A_REVERSE;
      continue;
    }
    const short fore_colour = static_cast<short>(curses_colour[fore & 7] + (fore >= 8 && fore_count == 16 ? 8 : 0));
    look.pair = pair_number(fore_colour, curses_colour[back], fore_count);
  }
}

// An exit() from anywhere still gives the sysop's terminal back.
void restore_at_exit() {
  if (live_terminal != nullptr && !isendwin()) endwin();
}

// The terminal's size now, as the kernel has it (curses learns of a change only at its next key).
winsize terminal_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
  return size;
}

// Moves the cursor from the end of the left screen's last row to the start of the line the door's
// text would have gone on with: the door's cursor row, or the row below it when that holds text up to
// the cursor.
std::string to_the_next_line(int row, int col) {
  const int next = std::min(col > 1 ? row + 1 : row, static_cast<int>(ScreenModel::rows));
  std::string out;
  if (next < ScreenModel::rows) out += "\x1b[" + std::to_string(ScreenModel::rows - next) + "A";
  return out + "\r";
}

// After the door gives the terminal back, its last screen stays in view (the farewell lines, an
// error banner), as a DOS screen stayed when the BBS took over again: all 25 rows, with no line end
// after the last (which would scroll the top row away), and the cursor at the start of the line the
// door would have written next, so that what the shell writes comes where a DOS prompt would (a
// watcher's on a fresh line below the screen, since its door goes on). A terminal too small to hold
// the screen gets none of it, rather than rows wrapped into each other.
void leave_last_screen(const HostTerminal& t) {
  const winsize size = terminal_size();
  if (size.ws_col < ScreenModel::cols || size.ws_row < ScreenModel::rows) return;
  static constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string out = "\r";
  int last_attr = -1;
  for (int row = 0; row < ScreenModel::rows; ++row) {
    if (row > 0) out += "\r\n";
    for (int col = 0; col < ScreenModel::cols; ++col) {
      const Cell cell = t.shown[static_cast<size_t>(row * ScreenModel::cols + col)];
      if (cell.attr != last_attr) {
        last_attr = cell.attr;
        out += "\x1b[0;" + std::string(cell.attr & 0x08 ? "1;" : "") + (cell.attr & 0x80 ? "5;" : "") + "3" +
               std::to_string(ansi_of_pc[cell.attr & 7]) + ";4" + std::to_string(ansi_of_pc[(cell.attr >> 4) & 7]) +
               "m";
      }
      append_glyph_utf8(out, cell.ch);
    }
    out += "\x1b[0m";
    last_attr = -1;
  }
  const bool below = t.options.cursor_at_the_end == CursorAtTheEnd::below_the_screen;
  out += below ? "\r\n" : to_the_next_line(t.drawn_row, t.drawn_col);
  for (size_t done = 0; done < out.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

void close_host_terminal(HostTerminal* t) {
  if (!isendwin()) endwin();
  if (!t->stale) leave_last_screen(*t);
  delscreen(t->screen);
  live_terminal = nullptr;
  delete t;
}

void draw_cell(const HostTerminal& t, int index, Cell cell) {
  const CellLook& look = t.looks[cell.attr];
  const wchar_t text[2] = {static_cast<wchar_t>(cp437_glyph(cell.ch)), L'\0'};
  cchar_t shape;
  setcchar(&shape, text, look.attrs, look.pair, nullptr);
  mvadd_wch(index / ScreenModel::cols, index % ScreenModel::cols, &shape);  // off a small terminal: ignored
}

// What the terminal shows of a cell: nothing while the sysop has the local display off.
Cell shown_cell(const ScreenModel& s, int index) { return s.hidden ? Cell{} : s.cells[static_cast<size_t>(index)]; }

bool cursor_shown(const ScreenModel& s) { return s.cursor_visible && !s.hidden; }

bool nothing_to_draw(const HostTerminal& t, const ScreenModel& s) {
  return !t.stale && s.changes == t.drawn_changes && s.row == t.drawn_row && s.col == t.drawn_col &&
         cursor_shown(s) == t.drawn_cursor_visible;
}

HostKey host_key_of(wint_t code) {
  for (int n = 1; n <= 10; ++n)
    if (code == static_cast<wint_t>(KEY_F(n))) return static_cast<HostKey>(static_cast<int>(HostKey::f1) + n - 1);
  switch (code) {
    case KEY_UP: return HostKey::up;
    case KEY_DOWN: return HostKey::down;
    case KEY_LEFT: return HostKey::left;
    case KEY_RIGHT: return HostKey::right;
    case KEY_HOME: return HostKey::home;
    case KEY_BACKSPACE: return HostKey::backspace;
    case KEY_ENTER: return HostKey::enter;
    default: return HostKey::other;
  }
}

// Reads one event from curses into the pending events; false when nothing is waiting.
bool read_event(HostTerminal& t) {
  wint_t code = 0;
  const int kind = get_wch(&code);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES && code == KEY_RESIZE)
    t.stale = true;
  else if (kind == KEY_CODE_YES)
    t.pending.push_back({host_key_of(code), 0});
  else
    t.pending.push_back({HostKey::character, static_cast<char32_t>(code)});
  return true;
}

// Takes the decoded key's events off the pending ones; true when it gave the PC a key.
bool take(HostTerminal& t, const LocalKey& k) {
  t.pending.erase(t.pending.begin(), t.pending.begin() + static_cast<std::ptrdiff_t>(k.used));
  return k.key.has_value();
}

}  // namespace

std::unique_ptr<HostTerminal, void (*)(HostTerminal*)> open_host_terminal(const HostTerminalOptions& options) {
  std::unique_ptr<HostTerminal, void (*)(HostTerminal*)> none{nullptr, close_host_terminal};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return none;
  choose_utf8_locale();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return none;
  auto t = std::unique_ptr<HostTerminal, void (*)(HostTerminal*)>{new HostTerminal, close_host_terminal};
  t->screen = screen;
  t->options = options;
  if (!can_place_cursor()) return none;  // `t` gives the terminal back as it goes
  set_input_modes();
  set_up_colours(*t);
  static const int at_exit = std::atexit(restore_at_exit);
  (void)at_exit;
  live_terminal = t.get();
  return t;
}

namespace {

// The words of a text in lines of at most `width` columns, broken at blanks; a word longer than a
// line is cut where the line ends.
std::vector<std::string> lines_within(const std::string& text, int width) {
  std::vector<std::string> lines;
  const auto room = static_cast<size_t>(std::max(width, 1));
  std::string line;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > room) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    for (; line.size() > room; line.erase(0, room)) lines.push_back(line.substr(0, room));
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// What a terminal too small for the screen says: the size it needs and, where a caller is being
// served behind it (a door the sysop cannot see still runs), that and the sysop's way to end it.
std::string size_notice(const HostTerminal& t, int rows, int cols) {
  const std::string size = "The local screen needs a terminal of 80 x 25; this one is " + std::to_string(cols) + " x " +
                           std::to_string(rows);
  if (!t.served_node) return size + ".";
  return "Node " + std::to_string(*t.served_node) + "'s caller is being served; F8 ends the visit. " + size +
         ": enlarge it to see the screen.";
}

// A few lines on a terminal smaller than the local screen, instead of a screen cut off at its edges.
void show_size_notice(HostTerminal& t, int rows, int cols) {
  if (t.notice_rows == rows && t.notice_cols == cols) return;
  werase(stdscr);
  const std::vector<std::string> lines = lines_within(size_notice(t, rows, cols), cols);
  for (int row = 0; row < rows && row < static_cast<int>(lines.size()); ++row)
    mvaddnstr(row, 0, lines[static_cast<size_t>(row)].c_str(), cols);
  curs_set(0);
  refresh();
  t.notice_rows = rows;
  t.notice_cols = cols;
  t.stale = true;  // drawn in full once it is big enough again
}

}  // namespace

void host_draw(HostTerminal& t, const ScreenModel& s) {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows < ScreenModel::rows || cols < ScreenModel::cols) {
    show_size_notice(t, rows, cols);
    return;
  }
  t.notice_rows = t.notice_cols = 0;
  if (nothing_to_draw(t, s)) return;
  for (int i = 0; i < ScreenModel::rows * ScreenModel::cols; ++i) {
    const Cell cell = shown_cell(s, i);
    if (!t.stale && cell == t.shown[static_cast<size_t>(i)]) continue;
    draw_cell(t, i, cell);
    t.shown[static_cast<size_t>(i)] = cell;
  }
  if (t.stale || cursor_shown(s) != t.drawn_cursor_visible) curs_set(cursor_shown(s) ? 1 : 0);
  move(s.row - 1, s.col - 1);
  refresh();
  t.stale = false;
  t.drawn_changes = s.changes;
  t.drawn_row = s.row;
  t.drawn_col = s.col;
  t.drawn_cursor_visible = cursor_shown(s);
}

void host_note_caller_served(HostTerminal& t, int node) {
  t.served_node = node;
  t.notice_rows = t.notice_cols = 0;  // a notice already shown is drawn again with the caller in it
}

int host_key_fd(const HostTerminal&) { return STDIN_FILENO; }

// curses has already waited its escape delay for the rest of a sequence before it reports that
// nothing more is waiting, so that is when the delay is over. The rare event left over after a key
// (a second ESC within the delay) is delivered by the next call.
std::optional<Key> host_read_key(HostTerminal& t) {
  while (true) {
    const LocalKey k = decode_local_key(t.pending, false);
    if (k.used > 0) {
      if (take(t, k)) return k.key;
    } else if (!read_event(t)) {
      const LocalKey rest = decode_local_key(t.pending, true);
      if (rest.used == 0 || take(t, rest)) return rest.key;
    }
  }
}

void host_flush_keys(HostTerminal& t) {
  flushinp();
  t.pending.clear();
}

void host_beep(HostTerminal&) { beep(); }

void host_suspend(HostTerminal&) {
  def_prog_mode();
  endwin();
}

void host_resume(HostTerminal&) {
  reset_prog_mode();
  clearok(curscr, TRUE);
  refresh();
}

void host_write_note(HostTerminal&, std::string_view text) {
  [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace velmor
