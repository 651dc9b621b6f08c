// Draws a known screen model on the terminal it runs in and reports the keys it reads, for the host
// terminal test. Usage: host_terminal_probe REPORT_FILE. The report gets "headless" when there is no
// usable terminal, else one line per key in hex ("00 3b" for F1). Keys: q ends, h hides the cursor
// and changes one cell, s hands the terminal to a pretend shell and takes it back.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/host_terminal.h"

namespace velmor {
namespace {

ScreenModel probe_screen() {
  ScreenModel s;
  screen_put_text(s, 1, 1, "PROBE", 0x07);
  screen_put(s, 2, 1, 219, 0x0E);  // yellow full block
  screen_put(s, 2, 2, 176, 0x1F);  // white light shade on blue
  screen_put(s, 2, 3, 24, 0x0C);   // light red up arrow
  screen_put(s, 2, 4, 1, 0x8A);    // blinking light green smiley
  screen_put(s, 2, 5, 'A', 0x47);  // grey on red
  screen_put(s, 2, 6, 'z', 0x02);  // green
  screen_put(s, 2, 7, 205, 0x6B);  // light cyan double line on brown
  screen_put_text(s, 25, 1, "READY", 0x70);
  screen_move_cursor(s, 10, 20);
  return s;
}

// As the PC's keyboard buffer holds the key: the character, or NUL and the scan code.
std::string hex(Key key) {
  char out[8];
  std::snprintf(out, sizeof out, key.kind == KeyKind::extended ? "00 %02x" : "%02x", key.code);
  return out;
}

void pretend_shell(HostTerminal& t) {
  host_suspend(t);
  std::fputs("\033[2Jin the shell\r\n", stdout);
  std::fflush(stdout);
  host_resume(t);
}

void hide_cursor_and_change(ScreenModel& s) {
  screen_put(s, 3, 1, 178, 0x09);  // light blue dark shade
  screen_move_cursor(s, 12, 5);
  s.cursor_visible = false;
}

int run(const char* report_path) {
  std::ofstream report(report_path);
  auto terminal = open_host_terminal();
  if (!terminal) {
    report << "headless" << std::endl;
    return 0;
  }
  ScreenModel s = probe_screen();
  host_draw(*terminal, s);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    const std::optional<Key> key = host_read_key(*terminal);
    if (!key) {
      host_draw(*terminal, s);  // a resize of the terminal shows at once
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (*key == Key::character('q')) return 0;
    if (*key == Key::character('s')) pretend_shell(*terminal);
    if (*key == Key::character('h')) hide_cursor_and_change(s);
    host_draw(*terminal, s);
    report << hex(*key) << std::endl;
  }
  return 1;
}

}  // namespace
}  // namespace velmor

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return velmor::run(argv[1]);
}
