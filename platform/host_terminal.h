// The sysop's terminal: draws the local screen model through ncursesw and reads local keys.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pure/key.h"
#include "pure/screen_model.h"

namespace velmor {

struct HostTerminal;

// Where the cursor is left under the last screen once the terminal is given back.
enum class CursorAtTheEnd {
  // Where the door would have written next, as a DOS prompt came after a door's last words.
  where_the_door_goes_on,
  // On a fresh line below the whole screen: a watcher's screen is a door's that goes on without it.
  below_the_screen,
};

struct HostTerminalOptions {
  CursorAtTheEnd cursor_at_the_end = CursorAtTheEnd::where_the_door_goes_on;
};

// Takes over the terminal on standard input and output; nullptr when there is none (headless).
// The terminal is restored when the returned object is destroyed, on every way out.
std::unique_ptr<HostTerminal, void (*)(HostTerminal*)> open_host_terminal(const HostTerminalOptions& options = {});

// Draws what changed in the model since the last draw, the cursor included.
void host_draw(HostTerminal& t, const ScreenModel& s);
// The door serves a caller of the node on its line: from now on the notice on a terminal too small
// for the screen says so, and which key ends the visit, since the door goes on behind it.
void host_note_caller_served(HostTerminal& t, int node);
// The descriptor that becomes readable when a key is waiting.
int host_key_fd(const HostTerminal& t);
// The next key as the PC delivers it; none when no key is waiting.
// Never blocks.
std::optional<Key> host_read_key(HostTerminal& t);
void host_flush_keys(HostTerminal& t);
void host_beep(HostTerminal& t);
// Hands the terminal to another program (the sysop's shell) and takes it back, redrawing everything.
void host_suspend(HostTerminal& t);
void host_resume(HostTerminal& t);
// Writes text as it is to the terminal while it is handed over (between suspend and resume).
void host_write_note(HostTerminal& t, std::string_view text);

}  // namespace velmor
