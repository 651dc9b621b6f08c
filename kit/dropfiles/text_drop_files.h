// The text drop files on disk: the reader checks that kit.session.drop_file_path is there, reads it
// and hands its lines to the format's parser; the writer rewrites it through replace_file
// (platform/files.h), so a drop file the door may not write is error 70 and the BBS never finds a
// half-written one where the folder allows a new file. Failures are thrown as RunTimeFailure for the
// error routine, at the row's locations. A text format's row takes read_text and write_text with its
// parser and its text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/kit.h"

namespace velmor {

// The parsers' common form: the file's lines, and the time of day for the formats that need it.
using DropFileParser = void (*)(SessionRecord&, const std::vector<std::string>&, const LocalTime&);
using DropFileText = std::string (*)(const SessionRecord&);

// Checks the file (error 53 at `location` when missing) and parses its lines.
void read_text_drop_file(Kit& kit, int16_t location, DropFileParser parse);
// Replaces the drop file's contents with the text; a failure is reported at `location`.
void write_text_drop_file(Kit& kit, int16_t location, const std::string& text);

// A parser that needs no clock, in the common form.
template <void (*parse)(SessionRecord&, const std::vector<std::string>&)>
void without_clock(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime&) {
  parse(s, lines);
}

// A text format's reader and writer, in the form of the table's rows.
template <DropFileParser parse>
void read_text(Kit& kit, const DropFileFormat& format) {
  read_text_drop_file(kit, format.read_location, parse);
}
template <DropFileText text>
void write_text(Kit& kit, const DropFileFormat& format) {
  write_text_drop_file(kit, format.write_location, text(kit.session));
}

}  // namespace velmor
