// What a chat or a shell keeps of the interrupted input call's screen, and gives back afterwards.
// The half-typed reply needs no keeping: it is the interrupted call's own.
#pragma once
#include "kit/kit.h"
#include "kit/screen/screen_save.h"

namespace velmor {

struct Interruption {
  SavedScreen screen{};
  int16_t row = 1;
  int16_t col = 1;
};

// Saves the local screen and the cursor.
Interruption begin_interruption(Kit& kit);
// Redraws the saved screen on both sides and puts the cursor back.
void end_interruption(Kit& kit, const Interruption& saved);

}  // namespace velmor
