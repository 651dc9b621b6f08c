// Open file descriptors for the platform's file code: an owner that closes on every way out, and
// opening, reading and writing with failures raised as RunTimeFailure with the kit's error numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmor {

// Owns a descriptor and closes it on every way out; a move hands it on.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& other) noexcept;
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
};

// Raises the failure of an open; a file missing from a folder that is missing too is "Path not
// found"; a link where none may be (O_NOFOLLOW), or a FIFO without a reader, is "Path/File access
// error".
[[noreturn]] void raise_open_failure(const std::string& path, int err);

// Files are opened by name without blocking and with close-on-exec added, and must be regular files:
// anything else under the name is "Path/File access error" (75). An open that a signal interrupts
// is made again.

// Opens, or raises the failure.
int open_or_raise(const std::string& path, int flags, unsigned mode = 0666);

// Opens for random access by records, created when missing as the DOS open does; a file the program
// may read but not write (an index the sysop owns) is opened for reading only.
int open_for_records(const std::string& path);

// Writes all the bytes, at `offset` when `positioned`, else at the descriptor's position.
void write_all(int fd, std::string_view bytes, int64_t offset, bool positioned);

// Appends what one read of up to `chunk` bytes brings; false at the end of the file.
bool read_more(int fd, std::string& out, size_t chunk);

// Everything from the descriptor's position to the end of the regular file: one read when the file
// has not grown since it was measured.
std::string read_to_end(int fd);

// One read of up to `count` bytes at `offset` into `into`, made again when a signal interrupts it;
// how many bytes came, 0 at the end of the file. Only a file can be read at an offset: a FIFO or
// terminal is "Path/File access error" (75), like a folder.
size_t read_at(int fd, char* into, size_t count, size_t offset);

// True when the descriptor is open on a regular file.
bool is_regular_file(int fd);

// The length of the file open on the descriptor; 0 when it cannot be looked at.
size_t file_size(int fd);

}  // namespace velmor
