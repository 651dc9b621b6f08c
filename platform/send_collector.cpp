/*
 * Joins small sends into one buffer, written out on request or when more would overfill it.
 */
#include "platform/send_collector.h"

#include "platform/platform.h"

namespace velmor {

void collect_send(SendCollector& collector, std::string_view bytes, const WriteToLine& write) {
  if (collector.unsent.size() + bytes.size() > line_send_chunk) flush_sends(collector, write);
  collector.unsent.append(bytes);
}

void flush_sends(SendCollector& collector, const WriteToLine& write) {
  if (collector.unsent.empty()) return;
  // Emptied before the call, so a throwing write cannot leave bytes to go out twice.
  const std::string bytes = std::move(collector.unsent);
  collector.unsent.clear();
  write(bytes);
}

}  // namespace velmor
