/*
 * Derives a terminal's running settings from the saved ones and switches between the two, each
 * time at once through TCSANOW.
 */
#include "platform/terminal_mode.h"

#include <sys/stat.h>
#include <unistd.h>

namespace velmor {

termios raw_mode(const termios& settings) {
  termios raw = settings;
  raw.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IUCLC | IMAXBEL | INPCK);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB | HUPCL);
  raw.c_cflag |= CS8 | CREAD;
  // One byte is enough to complete a read and no timer runs, so single keys arrive at once.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool same_terminal(int a, int b) {
  struct stat sa {
  }, sb{};
  // st_rdev identifies the device itself, so separately opened descriptors match too; pipes and
  // sockets fail S_ISCHR.
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) &&
         sa.st_rdev == sb.st_rdev;
}

std::optional<HeldTerminal> hold_terminal(int fd, const std::function<termios(const termios&)>& running_from) {
  HeldTerminal held{fd, {}, {}};
  if (fd < 0 || ::tcgetattr(fd, &held.saved) != 0) return std::nullopt;
  held.running = running_from(held.saved);
  reapply(held);
  return held;
}

void reapply(const HeldTerminal& held) { ::tcsetattr(held.fd, TCSANOW, &held.running); }

void give_back(const HeldTerminal& held) { ::tcsetattr(held.fd, TCSANOW, &held.saved); }

}  // namespace velmor
