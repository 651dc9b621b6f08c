// A file that one run holds open and locked against other runs until it ends: the index builder's
// hold on the list index, which DOS gave it by refusing a second opener. Readers that take no lock
// (the door) are not held up.
#pragma once
#include <cstddef>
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

// How a write keeps its bytes whole.
struct WholeWrite {
  size_t unit = 0;         // the bytes are whole units (records) of this many; 0: they are one unit
  size_t* kept = nullptr;  // when given, set to how many of the bytes stay, all or not
};

// Writes the bytes at the offset, with every signal that can wait held back until it is done, so
// that neither a Ctrl-C nor a hang-up cuts it short. When they cannot all be written (a full disk),
// the file is cut back to the end of the last whole unit written (to the offset when the bytes are
// one unit), so that no part of a unit stays, and the write's failure is raised.
void write_whole_at(const LockedFile& file, int64_t offset, std::string_view bytes, const WholeWrite& whole = {});

// Makes a write past the process's file-size limit fail like a full disk instead of ending the
// program, so that the code that wrote can take it back: write_whole_at here, replace_file (files.h).
void treat_file_size_limit_as_failure();

}  // namespace velmor
