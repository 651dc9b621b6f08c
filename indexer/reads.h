// The one read the builder's readers make into buffers of their own.
#pragma once
#include <cstddef>

namespace velmor {

// One read of up to `count` bytes into `into`, made again when a signal interrupts it; how many
// bytes came, 0 at the end of the file. A failure raises RunTimeFailure.
size_t read_some(int fd, char* into, size_t count);

}  // namespace velmor
