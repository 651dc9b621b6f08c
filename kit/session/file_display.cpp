/*
 * Looks a file up, splits it into lines and writes them twice, straight to the local screen and as
 * a stream to the caller. A cursor movement in any line sends the whole file through in one piece;
 * otherwise it goes out page by page with a prompt between. The lines bypass output(), so both
 * paths set the kit's cursor row themselves.
 */
#include "kit/session/file_display.h"

#include <algorithm>
#include <vector>

#include "kit/screen/attributes.h"
#include "kit/screen/caller_stream.h"
#include "kit/screen/output.h"
#include "kit/session/prompts.h"
#include "kit/text/string_functions.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/tick_delay.h"

namespace velmor {
namespace {

const std::string nul(1, '\0');

void show_ansi_screen(Kit& kit, const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& l : lines) joined += l;
  screen_write(kit.os.screen(), joined);
  screen_line_end(kit.os.screen());
  send_to_caller(kit, joined + nul);
  // The row comes from the number of lines, not from the movements in them; the cap keeps the cast
  // within int16_t.
  kit.screen.cursor_row = static_cast<int16_t>(std::min<size_t>(lines.size(), 32767));
}

void show_pages(Kit& kit, const std::vector<std::string>& lines) {
  int page_line = 1;
  for (const auto& l : lines) {
    kit.os.screen().attr = attribute(white, black);
    screen_write(kit.os.screen(), l);
    screen_line_end(kit.os.screen());
    send_to_caller(kit, l + nul + crlf_string);
    ++kit.screen.cursor_row;
    kit.screen.cursor_col = 1;
    // The count starts at 1 and steps before the test, so the prompt comes after 21 lines, even
    // when the 21st is the file's last.
    if (++page_line == 22) {
      if (upper_case(continue_or_exit_prompt(kit).text) == "E") return;
      page_line = 1;
      clear_screen(kit);
    }
  }
}

}  // namespace

bool is_ansi_screen(const std::vector<std::string>& lines) {
  static const std::string marks[] = {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[S"};
  return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    // Upper-casing lets ESC [s count as ESC [S.
    const std::string u = upper_case(l);
    return std::any_of(std::begin(marks), std::end(marks),
                       [&](const std::string& m) { return u.find(m) != std::string::npos; });
  });
}

std::string display_text_file(Kit& kit, std::string_view file_name_as_given, const FileDisplayOptions& options) {
  const std::string file_name = trim_blanks(file_name_as_given);
  const std::string path = host_path_of(kit, file_name);
  if (!file_exists(path)) {
    new_line(kit, 1);
    output(kit, "File not found!", {.fore = light_red, .beep = true, .newline = true, .centre = true});
    tick_delay(kit.os, 2);
    return file_name;
  }
  if (options.clear_first)
    clear_screen(kit);
  else
    output(kit, "", {.row = 1, .col = 1});

  const std::vector<std::string> lines = split_lines(read_file(path));
  if (is_ansi_screen(lines))
    show_ansi_screen(kit, lines);
  else
    show_pages(kit, lines);
  if (options.pause) continue_prompt(kit);
  return file_name;
}

}  // namespace velmor
