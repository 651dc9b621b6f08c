// The bytes sent to the caller that the line has not been given yet. Both realisations of the
// platform collect what the door sends and give it to the line before every wait, every pause, the
// sysop's shell and the close, so that one screen reaches the caller in as few writes as the line
// takes, and the caller still has every byte before the door waits for an answer.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace velmor {

// One write to the line.
using WriteToLine = std::function<void(std::string_view)>;

struct SendCollector {
  std::string unsent;
};

// Adds bytes to what waits for the line. When they would make it more than one write carries, what
// waited goes first, so a long text meets a stalled or vanished caller while it is being made.
void collect_send(SendCollector& collector, std::string_view bytes, const WriteToLine& write);

// Gives everything collected to the line.
void flush_sends(SendCollector& collector, const WriteToLine& write);

}  // namespace velmor
