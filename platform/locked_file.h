// A file that one run holds open and locked against other runs until it ends: the index builder's
// hold on the list index, which DOS gave it by refusing a second opener. Readers that take no lock
// (the door) are not held up.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace velmor {

// Closing it (the end of its life) releases the lock.
struct LockedFile {
  Fd file;
};

// Opens the regular file at the path for reading and writing (reading only where it may not be
// written), creating it when missing, and takes the exclusive lock. When another run holds the lock,
// `on_wait` is called once and the open waits for it. A file deleted or replaced while waiting is
// opened anew. Failures raise RunTimeFailure.
LockedFile open_locked(const std::string& path, const std::function<void()>& on_wait);

// The whole file as it is now.
std::string read_locked(const LockedFile& file);

// Writes the bytes at the offset. When they cannot all be written (a full disk), the file is cut back
// to the offset, so that no part of them stays, and the write's failure is raised.
void write_whole_at(const LockedFile& file, int64_t offset, std::string_view bytes);

// Makes a write past the process's file-size limit fail like a full disk instead of ending the
// program, so that write_whole_at can take back what it wrote.
void treat_file_size_limit_as_failure();

}  // namespace velmor
