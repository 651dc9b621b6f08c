// The two pause prompts on the bottom row of the text area.
#pragma once
#include "kit/kit.h"
#include "kit/session/caller_input.h"

namespace velmor {

// " Press (ENTER) to Continue " and waits for Enter; nothing typed is shown.
InputReply continue_prompt(Kit& kit);

// The same with a choice to stop, answered by one key.
InputReply continue_or_exit_prompt(Kit& kit);

}  // namespace velmor
