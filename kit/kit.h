// The kit's state for one run: plain structs gathered in one instance and passed by reference to
// the kit's free functions. Tests build one around a fake platform.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "platform/dos_path.h"
#include "platform/platform.h"
#include "pure/utf8.h"

namespace velmor {

struct Kit;

inline const std::string esc_string = "\x1b";
inline const std::string crlf_string = "\r\n";

// The program's identity, set by the door before the kit starts.
struct Identity {
  std::string program_title;
  std::string program_id;
  std::string version;
};

// Rows 1 to 23 are the text area shared with the caller; the status lines take rows 24 and 25.
inline constexpr int16_t last_text_row = 23;

// What the caller's terminal is sure to hold after the echo of a typed key, which leaves its colour
// in force: a next echo in that colour needs no colour, and where the cursor is known, no place.
// Any other bytes for the caller end that colour first and forget the echo.
struct CallerEcho {
  bool colour_in_force = false;  // an echo's colour holds there, its closing reset not yet sent
  std::string colour;            // that colour's sequences (none for an ANSI caller without colour)
  int16_t row = 1;               // where the last echo (or a full reply's bell) was placed
  int16_t col = 1;
  std::string text;           // what it wrote there in that colour
  bool cursor_after = false;  // the caller's cursor stands just after that text
};

// Where the next text goes, as the kit sees it (the caller's terminal cannot tell us).
struct ScreenState {
  int16_t cursor_row = 1;     // 1..last_text_row
  int16_t cursor_col = 1;     // 1..80
  bool legend_shown = false;  // the status lines show the sysop key legend
  CallerEcho caller_echo;
};

// How the caller's terminal shows characters: as the PC does, or in UTF-8, to which the caller's
// stream translates everything sent and from which it decodes what the caller types.
enum class Charset : uint8_t { cp437, utf8 };

struct CallerStreamState {
  Charset charset = Charset::cp437;  // chosen by terminal detection, or fixed by VELMOR_CHARSET
  Utf8Reading typed;                 // a UTF-8 character of which only a part has come
};

struct InputState {
  bool chat = false;  // the sysop chats: ESC ends the input call, F10 starts no other chat
};

// The configuration file stays open after the kit's lines, for the door's own lines.
struct ConfigFile {
  bool open = false;
  std::vector<std::string> lines;
  size_t next = 0;
};

// Where a failure in the configuration file's lines is reported: the kit's own lines, and the port
// and node lines that go with a GTUSER.BBS.
inline constexpr int16_t configuration_location = 10;

struct KitConfig {
  std::string command_line;  // upper-cased, leading blanks removed
  bool fossil = false;       // with "/FD": the caller is on the standard handles
  bool local_start = false;  // with "LOCAL": a sysop's session without a drop file
  int16_t irq_override = 0;
  int16_t fossil_status = 0;
  std::string board_name;
  std::string sysop_first_name;
  std::string sysop_last_name;
  std::string sysop_name;
  ConfigFile file;
  bool serving = false;  // start-up is done: a failure from now on is no refusal to serve
};

// The time limit, inactivity and carrier watches.
struct WatchState {
  int32_t last_activity = 0;     // seconds since midnight of the last accepted key
  int16_t inactivity_limit = 0;  // below 60 means 300
  bool carrier_notice_on = false;
  bool handling_carrier_loss = false;  // guards the carrier-lost handling against re-entry
  // Run after every send to the caller, so that a hang-up ends the session between two steps: the
  // session's carrier-notice check, which kit start-up installs here for the screen side to call.
  void (*after_send)(Kit&) = nullptr;
};

struct Kit {
  explicit Kit(Platform& platform) : os(platform) {}
  Platform& os;
  Identity identity;
  SessionRecord session;
  KitConfig config;
  ScreenState screen;
  InputState input;
  WatchState watch;
  CallerStreamState stream;
};

// A DOS path as the host names it, with the kit's environment (VELMOR_DRIVE_X).
inline std::string host_path_of(Kit& kit, std::string_view dos_path) {
  return host_path(dos_path, [&kit](std::string_view name) { return kit.os.env(name); });
}

}  // namespace velmor
