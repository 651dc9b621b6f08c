// The check that every text drop file's target makes: any file either reads or fails with the
// overflow of a number field at the format's location, and a format that is written back gives a
// text that reads back to a record which writes the same text again.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "kit/dropfiles/text_drop_files.h"

namespace velmor::fuzz {

struct TextDropFile {
  DropFileParser parse;
  std::string (*text)(const SessionRecord&) = nullptr;  // none for a format that is only read
  int16_t location = 0;                                 // where its overflow is reported
  int16_t further_failure = 0;                          // another error number the format documents at that location
  // A line whose written form reads back as another value (TRIBBS.SYS's locked speed "LOCAL",
  // written "0", which reads as the connect speed) changes at the first rewrite only: the text is
  // required to stay the same from the second rewrite on.
  bool settles_at_second_rewrite = false;
};

// The record as read, and as read again from its written-back text (for a format that has one).
struct RoundTrip {
  SessionRecord first;
  SessionRecord again;
};

// Checks the file as the format; nothing when it fails (as documented) to read.
std::optional<RoundTrip> check_text_round_trip(std::string_view file, const TextDropFile& format);

}  // namespace velmor::fuzz
