// The table of drop-file formats: one row a format, from which start-up chooses the reader, the
// session end writes the file back, `velmor --check` names and checks the formats, and the README's
// list of formats is checked. A new format is its own files and one row (with its DropKind).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace velmor {

struct DropFileFormat;

// A row's reader and writer; the row hands them its kind and locations. Both work on
// kit.session.drop_file_path and raise failures as RunTimeFailure at the row's locations.
using DropFileStep = void (*)(Kit&, const DropFileFormat&);

// How --check looks at the files that a reader opens beside the drop file, before it reads: each
// reports what it found (`what` names the file to the sysop) and answers whether to go on.
struct FilesBesideCheck {
  std::function<bool(const std::string& what, const std::string& dos_path)> present;  // must be there already
  // Must read; the file at dos_path is the one whose failure the sysop is told how to mend.
  std::function<bool(const std::string& what, const std::string& dos_path, const std::function<void()>& read)> read;
};
using CheckFilesBeside = bool (*)(Kit&, const DropFileFormat&, const FilesBesideCheck&);

// How the path of the drop file names the format: its upper-cased path ends in `text`, or, for a
// format whose name says more (DORINFOx.DEF's node), `fits` takes the path as written.
struct NameMatch {
  std::string_view text;
  bool (*fits)(std::string_view path) = nullptr;
};

// The configuration file's lines that the kit takes before the door's own, for most formats: the drop
// file, the board's name, the sysop's first and last name.
inline constexpr size_t kit_configuration_lines = 4;

struct DropFileFormat {
  std::string_view name;  // as the door names it to the sysop: "DORINFOx.DEF"
  NameMatch match;
  DropKind kind;
  int16_t read_location;  // of the error table, where reading it fails
  DropFileStep read;
  int16_t write_location = 0;                  // where writing it back fails
  DropFileStep write = nullptr;                // none: only read, never written back
  CheckFilesBeside check_beside = nullptr;     // none: the reader opens the drop file alone
  size_t kit_lines = kit_configuration_lines;  // GTUSER.BBS's port and node lines follow the four
};

// Every row, in the order the door names them to the sysop. No path matches two rows.
std::span<const DropFileFormat> drop_file_formats();

// The row whose match the drop file's path fits, in any case; nullptr when none does.
const DropFileFormat* drop_file_format_named(std::string_view drop_file_path);
// The row of a kind; nullptr for DropKind::none and a number no row has.
const DropFileFormat* drop_file_format_of(DropKind kind);

// Reads kit.session.drop_file_path as the format of the row, whose kind it takes first (so that a
// failure leaves the kind of the reader that failed).
void read_drop_file_as(Kit& kit, const DropFileFormat& format);
void read_drop_file_as(Kit& kit, DropKind kind);

}  // namespace velmor
