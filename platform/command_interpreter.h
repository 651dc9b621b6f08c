// The sysop's shell: the command interpreter run on the terminal the calling process has, for the
// door's own terminal and for a watcher's alike.
#pragma once

namespace velmor {

// Runs $SHELL, else /bin/sh, on the terminal as it is, and waits until the sysop leaves it.
void run_command_interpreter();

}  // namespace velmor
