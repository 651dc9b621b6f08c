#include "platform/file_rights.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/files.h"

namespace velmor {
namespace {

// A name from /etc/passwd or /etc/group (the door is a static program, so the C library's look-up
// through the name services is not there): "name (number)", or the number alone.
std::string named_id(const char* table, unsigned id) {
  std::ifstream in(table);
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    const size_t third = second == std::string::npos ? second : line.find(':', second + 1);
    if (third != std::string::npos && line.substr(second + 1, third - second - 1) == std::to_string(id))
      return line.substr(0, first) + " (" + std::to_string(id) + ")";
  }
  return std::to_string(id);
}

}  // namespace

std::string file_rights_text(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return "owned by " + named_id("/etc/passwd", st.st_uid) + ", group " + named_id("/etc/group", st.st_gid) + ", mode " +
         mode;
}

std::string door_user_text() { return named_id("/etc/passwd", ::geteuid()); }

std::string folder_holding(const std::string& path) {
  char* real = ::realpath(folder_of(path).c_str(), nullptr);
  if (real == nullptr) return "";
  std::string out = real;
  std::free(real);
  return out;
}

std::string current_folder() { return folder_holding("./x"); }

}  // namespace velmor
