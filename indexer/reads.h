// The one read the builder's readers make into buffers of their own.
#pragma once
#include <cstddef>

namespace velmor {

// One read of up to `count` bytes at `offset` into `into`, made again when a signal interrupts it;
// how many bytes came, 0 at the end of the file. Only a file can be read at an offset: a FIFO or
// terminal is "Path/File access error" (75), like a folder. A failure raises RunTimeFailure.
size_t read_at(int fd, char* into, size_t count, size_t offset);

}  // namespace velmor
