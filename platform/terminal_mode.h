// A terminal taken into raw mode for the caller's line, and given back exactly as it was found.
#pragma once
#include <termios.h>

#include <functional>
#include <optional>

namespace velmor {

// Full raw mode on top of a terminal's settings: every byte as soon as it comes, all 8 bits, no
// echo, no signals or flow control from the caller's keys, output untouched, no hang-up on close.
// The speed and the rest of the framing stay as they were.
termios raw_mode(const termios& settings);

// True when both descriptors are the same terminal device.
bool same_terminal(int a, int b);

// The settings a terminal had when the door took it, and the ones the door runs it with.
struct HeldTerminal {
  int fd = -1;
  termios saved{};
  termios running{};
};

// Saves the terminal's settings and applies the ones made from them; none when fd is no terminal.
std::optional<HeldTerminal> hold_terminal(int fd,
                                          const std::function<termios(const termios&)>& running_from = raw_mode);
// Applies the running settings again on the open descriptor (a line recovering from silence).
void reapply(const HeldTerminal& held);
// Puts the saved settings back at once, without waiting for output (a stalled line would hang).
void give_back(const HeldTerminal& held);

}  // namespace velmor
