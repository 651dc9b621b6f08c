// One row of the sysop key table: the key, what it does, and how the status lines' legend shows it.
// The table itself is the session's (kit/session/sysop_keys.cpp), since its actions are session
// routines; the legend is handed the table, so the screen layer needs nothing of the session.
#pragma once
#include <cstdint>
#include <string_view>

#include "kit/kit.h"
#include "pure/key.h"

namespace velmor {

// The legend's row for a key: 24 holds the arrows (and a PCBoard board's Alt keys), 25 the F-keys.
enum class LegendRow : uint8_t { none, row_24, row_25 };

struct SysopKey {
  Key key;
  // Acts on the key; true when it ends the input call that waits for it (ESC in a chat).
  bool (*act)(Kit& kit, const SysopKey& row) = nullptr;
  LegendRow legend_row = LegendRow::none;
  std::string_view legend = "";          // on every board's legend; "" leaves the key off it
  std::string_view pcboard_legend = "";  // on a PCBoard board's legend instead, where it reads otherwise
  bool SessionRecord::*mark = nullptr;   // a flag the key turns, shown after the legend as [Y] or [N]
  // For velmor --help: the keys of one line and what they do, on the first of the rows that share
  // the line ("Up, Down"); "" on the others, and on a key that --help does not list.
  std::string_view help_keys = "";
  std::string_view help = "";
};

}  // namespace velmor
