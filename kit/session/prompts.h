// The two pause prompts on the bottom row of the text area.
#pragma once
#include "kit/kit.h"

namespace velmor {

// " Press (ENTER) to Continue " and waits for Enter; nothing typed is shown.
void continue_prompt(Kit& kit);

// The same with a choice to stop, answered by one key, which is left in kit.input.last_input.
void continue_or_exit_prompt(Kit& kit);

}  // namespace velmor
