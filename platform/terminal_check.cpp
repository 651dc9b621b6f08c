/*
 * Finds the first reason the local screen cannot be shown, going from the handles to TERM, its
 * terminfo entry and last the window size.
 */
#include "platform/terminal_check.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace velmor {
namespace {

// The local screen's size; term.h's names forbid including the screen model here.
constexpr int screen_cols = 80;
constexpr int screen_rows = 25;

}  // namespace

std::string local_screen_problem() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return "standard input and output are no terminal";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  int status = 0;
  // With a status pointer given, setupterm returns an error instead of printing one and exiting.
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return std::string("TERM=") + term + " is unknown here";
  const char* cup = tigetstr("cup");
  // Null means the entry lacks cup, -1 that it is no string capability; both are tested before
  // del_curterm frees the entry.
  const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!addressable) return std::string("TERM=") + term + " cannot place the cursor";
  return terminal_size_problem();
}

std::string terminal_size_problem() {
  winsize size{};
  // A width of 0 counts as unknown and passes.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      (size.ws_col < screen_cols || size.ws_row < screen_rows))
    return "the terminal is " + std::to_string(size.ws_col) + " x " + std::to_string(size.ws_row) +
           ", smaller than the 80 x 25 the local screen needs";
  return "";
}

}  // namespace velmor
