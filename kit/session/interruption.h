// What a chat or a shell keeps of the interrupted input call, and gives back afterwards.
#pragma once
#include <string>

#include "kit/kit.h"
#include "kit/screen/screen_save.h"

namespace velmor {

struct Interruption {
  SavedScreen screen{};
  int16_t row = 1;
  int16_t col = 1;
  std::string reply;
  bool newline_suppressed = false;  // the interrupted prompt's, which the chat's own lines must not use
};

// Saves the local screen, the cursor, the half-typed reply and the interrupted call's new-line rule.
Interruption begin_interruption(Kit& kit);
// Redraws the saved screen on both sides, puts the cursor back and restores the reply and the rule.
void end_interruption(Kit& kit, const Interruption& saved);

}  // namespace velmor
