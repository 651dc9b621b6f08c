// File access as the kit needs it, on host paths (see dos_path.h). Failures are raised as
// RunTimeFailure with the kit's error number and location 0. Every file opened by name is opened
// without blocking and must be a regular file: a FIFO, device or folder there is error 75.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace velmor {

// True when a regular file (or a link to one) exists at the path.
bool file_exists(const std::string& path);
// True when anything (a file, folder, FIFO, device or link) is at the path: a name that exists but
// is no regular file is error 75, not 53.
bool name_exists(const std::string& path);
// True when a folder (or a link to one) exists at the path.
bool folder_exists(const std::string& path);

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string folder_of(const std::string& path);

// True when the door's user may list the folder and open what is in it.
bool may_read_folder(const std::string& path);
// True when the door's user may make files in the folder (TAMBLN.ERR, the watch socket).
bool may_write_folder(const std::string& path);

// True when the door may write the file: a regular file it may write, or, where none is, a folder
// in which it may make one (a directory or anything else in the file's place is no file to write).
bool may_write_file(const std::string& path);

// The whole file; a missing file raises error 53 ("File not found").
std::string read_file(const std::string& path);

// The start of the file, at least through its first `line_count` line ends (CR LF, LF or a lone CR),
// or the whole file when it has fewer; stops reading once it has them. A missing file raises error 53.
std::string read_file_start(const std::string& path, size_t line_count);

// The file's lines without their line ends; CR LF, LF and a lone CR all end a line.
// A last line without a line end counts; an empty text has no lines. A Ctrl-Z (the DOS end-of-file
// mark, often followed by a screen's description record) ends the text, as DOS text files end there.
// At most max_lines are taken; the rest of the text is not looked at.
std::vector<std::string> split_lines(std::string_view text, size_t max_lines = SIZE_MAX);

// Random access with fixed-size records, numbered from 1. A missing file is created empty.
struct Record {
  std::string bytes;      // always `size` bytes: what the file holds, then zero bytes
  size_t bytes_read = 0;  // how many of them came from the file
};
Record read_record(const std::string& path, int64_t number, size_t size);
// Writes the bytes as record `number` of records of bytes.size(), in one write; the file is
// created when missing and extended when shorter. It is never truncated.
void write_record(const std::string& path, int64_t number, std::string_view bytes);
// Which file is at a path and its state when looked at: equal stamps mean a reader that keeps the
// file's contents still holds what is there (a file written to since has another length or change
// time, and a file put in its place another number).
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t length = 0;
  int64_t changed_s = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of what is at the path now; none when nothing is there.
std::optional<FileStamp> file_stamp(const std::string& path);

// Reads a file of records in one pass through one open, a missing file created empty: `take` gets
// the bytes in order, in pieces of whole records of `record_size` bytes except for the last piece,
// which ends with the file, and with each piece the file's length when it was opened (to make room
// for what is kept of it). Only a piece's worth of the file is held at a time. Returns the file's
// stamp from before the reading.
FileStamp read_records_in_one_pass(const std::string& path, size_t record_size,
                                   const std::function<void(std::string_view piece, size_t file_length)>& take);
// Length in bytes; a missing file is created empty and has length 0.
int64_t file_length_creating(const std::string& path);

// Replaces a text file's contents, keeping the file as its owner knows it. A file the door may not
// read and write is error 70. Where the folder allows a new file, the contents go to an exclusively
// created file beside it under an unguessable name, which then takes the old one's owner and
// permissions and is renamed over it, so nobody ever sees a half-written file. Where the folder allows
// no new file, the owner cannot be kept or the file has further hard links, it is rewritten in place,
// after room for the new contents is reserved. A failed write (a full disk, error 61) leaves the old
// contents byte for byte on both ways. A link is followed: the file it points to is replaced and the
// link stays.
void replace_file(const std::string& path, std::string_view contents);

// Appends one line (the text as given) with a single write, creating the file when missing; never
// through a link planted under the name (error 75).
void append_to_file(const std::string& path, std::string_view text);

// Regular files of a directory whose names do not start with ".", in name order. A missing
// directory gives no names.
std::vector<std::string> list_directory(const std::string& dir);

// A folder held open, so that the files in it are opened relative to it rather than by a path
// looked up again; none (-1) when nothing or no folder is at the path.
Fd open_folder(const std::string& path);

// Gives `take` the name of every regular file (links followed) of the open folder whose name does
// not start with ".", in the order of the folder's entries; none for no folder. The folder's own
// entries say which are regular files; only a link, or a file system that does not say, is looked at.
void list_folder_files(const Fd& folder, const std::function<void(std::string_view name)>& take);

// Opens the file `name` (ended by a zero byte) of the open folder for reading as a file is opened
// by name (see descriptor.h), but without the look at what it is; a failure is raised as the open of
// `folder_path`/name would raise it.
Fd open_in_folder(const Fd& folder, const std::string& folder_path, const char* name);

// True when standard output is a terminal (console control sequences are written only then).
bool standard_output_is_terminal();

}  // namespace velmor
