/*
 * Turns a DOS path into a host path in two stages. host_path() settles where the path starts, from
 * the drive variable or the root, and host_path_within() then walks the remaining components,
 * asking the file system for the spelling of each one. Nothing is created or opened for the
 * caller, and a missing file is no error.
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Uses lstat, so a symbolic link counts as existing even when its target is gone.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

char lower_letter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_letter(a[i]) != lower_letter(b[i])) return false;
  return true;
}

std::string lower_case(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), lower_letter);
  return s;
}

// The first entry of dir, in name order, that equals name without regard to case.
std::optional<std::string> match_in(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (same_ignoring_case(e->d_name, name)) found.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (found.empty()) return std::nullopt;
  // readdir gives no fixed order, so the smallest name in byte order is taken to make the choice
  // repeatable.
  return *std::min_element(found.begin(), found.end());
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

std::optional<std::string> process_env(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string drive_variable(std::string_view dos_path) {
  if (dos_path.size() < 2 || dos_path[1] != ':' || !std::isalpha(static_cast<unsigned char>(dos_path[0]))) return "";
  return std::string("VELMOR_DRIVE_") + static_cast<char>(std::toupper(static_cast<unsigned char>(dos_path[0])));
}

std::string host_path(std::string_view dos_path, const EnvLookup& env) {
  std::string path(dos_path);
  std::replace(path.begin(), path.end(), '\\', '/');

  std::string base;  // the part that is taken as it is, without case matching
  // With VELMOR_DRIVE_C=/bbs, "C:\LISTS" leaves base "/bbs" and path "/LISTS", while "C:LISTS"
  // leaves "/bbs/" and "LISTS". Without the variable both start at "/".
  if (const std::string variable = drive_variable(path); !variable.empty()) {
    const auto mapped = env(variable);
    path.erase(0, 2);
    if (mapped && !mapped->empty()) {
      base = *mapped;
      if (!path.empty() && path[0] != '/' && base.back() != '/') base += '/';
    } else if (path.empty() || path[0] != '/') {
      base = "/";
    }
  }
  // The walk skips empty components, so a leading slash has to move into base here; otherwise
  // "/LISTS" would come out as the relative "LISTS".
  if (!path.empty() && path[0] == '/' && (base.empty() || base.back() == '/')) {
    if (base.empty()) base = "/";
    path.erase(0, 1);
  }
  return host_path_within(base, path);
}

std::string host_path_within(std::string_view host_folder, std::string_view dos_path) {
  std::string path(dos_path);
  std::replace(path.begin(), path.end(), '\\', '/');

  // Walk the components, matching case where the written form does not exist.
  std::string resolved(host_folder);
  // Goes false at the first component that matches nothing: nothing below it can be matched
  // either, so the rest is joined as written without further lookups.
  bool matching = true;
  size_t start = 0;
  // The "<=" allows one last round with an empty part after a closing slash, as in "LISTS/", and
  // one for an empty path, which returns the folder unchanged.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    const bool last = end == path.size();
    if (!part.empty()) {
      std::string next = join(resolved, part);
      if (matching && part != "." && part != ".." && !exists(next)) {
        // Lower case is how most Linux folders hold DOS names: tried before reading the folder.
        const std::string lower = lower_case(part);
        if (lower != part && exists(join(resolved, lower)))
          next = join(resolved, lower);
        else if (auto m = match_in(resolved, part))
          next = join(resolved, *m);
        else
          matching = false;
      }
      resolved = next;
    }
    if (last) {
      if (!path.empty() && path.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
      break;
    }
    start = end + 1;
  }
  return resolved;
}

}  // namespace velmor
