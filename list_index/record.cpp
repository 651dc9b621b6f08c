#include "list_index/record.h"

#include <algorithm>

#include "kit/text/string_functions.h"
#include "kit/text/text_in_place.h"

namespace velmor {

std::string_view field_of(std::string_view record, ListIndexField field) {
  return record.substr(field.offset, field.width);
}

void put_field(std::string& record, ListIndexField field, std::string_view value) {
  std::string padded(value.substr(0, field.width));
  padded.resize(field.width, ' ');
  record.replace(field.offset, field.width, padded);
}

namespace {

// Copies the text into its field of a blank record, raised and cut to the field's width.
void put_upper_cased(char* record, ListIndexField field, std::string_view text) {
  const size_t length = std::min(text.size(), field.width);
  for (size_t i = 0; i < length; ++i) record[field.offset + i] = raised(text[i]);
}

}  // namespace

RecordBytes list_record_bytes(std::string_view name, std::string_view first_line, std::string_view second_line) {
  namespace layout = list_index_layout;
  RecordBytes bytes;
  bytes.fill(' ');
  char* record = bytes.data();
  // From the name as a DOS directory search gives it, so the same lists give the same bytes there;
  // upper-casing moves no character, so the parts are found in the trimmed name and raised with it.
  const std::string_view dos_name = blanks_trimmed(name);
  put_upper_cased(record, layout::file_name, dos_name);
  if (const size_t dot = dos_name.find('.'); dot != std::string_view::npos) {
    if (dot >= 2) put_upper_cased(record, layout::name_tail, dos_name.substr(dot - 2, 2));
    put_upper_cased(record, layout::ext_head, dos_name.substr(dot + 1, 2));
  }
  put_upper_cased(record, layout::title, blanks_trimmed(first_line));
  put_upper_cased(record, layout::second_line, blanks_trimmed(second_line));
  return bytes;
}

std::string_view title_as_stored(std::string_view first_line, TitleBytes& room) {
  const std::string_view title = blanks_trimmed(first_line);
  const size_t length = std::min(title.size(), room.size());
  for (size_t i = 0; i < length; ++i) room[i] = raised(title[i]);
  // The cut at 80 may leave blanks at the end.
  return blanks_trimmed(std::string_view(room.data(), length));
}

std::string_view record_title(std::string_view record) {
  return blanks_trimmed(field_of(record, list_index_layout::title));
}

}  // namespace velmor
