/*
 * Maps errno values onto the kit's error numbers and throws them as run-time failures.
 */
#include "pure/exit_and_failure.h"

#include <cerrno>

namespace velmor {

int16_t error_number_for_errno(int err) {
  switch (err) {
    case ENOENT: return error_number::file_not_found;
    case ENOTDIR: return error_number::path_not_found;
    case EACCES:
    case EPERM:
    case EROFS: return error_number::permission_denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return error_number::disk_full;
    case EIO: return error_number::device_io;
    case EBADF: return error_number::bad_file_number;
    case ENAMETOOLONG:
    case EINVAL: return error_number::bad_file_name;
    case EISDIR:
    case EBUSY:
    case ETXTBSY: return error_number::path_file_access;
    // A value with no case of its own, such as EMFILE, becomes 57, so the result is a number that
    // error_text has a text for.
    default: return error_number::device_io;
  }
}

void raise_errno(int err) { throw RunTimeFailure{error_number_for_errno(err), 0}; }

}  // namespace velmor
