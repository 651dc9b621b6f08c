#include "kit/text/string_functions.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

// The trims take their texts eight bytes at a time, so every length up to a few words is tried with
// a blank or a character (and bytes next to a blank's value) at every place.
TEST(BlankTrims, AgreeWithATrimOneByteAtATime) {
  for (size_t length = 0; length <= 26; ++length)
    for (size_t last = 0; last <= length; ++last)
      for (const char inner : {' ', 'X', '\x00', '\x21', '\x1f', '\xa0'}) {
        // `last` characters that end in a non-blank (when there are any), then blanks.
        std::string text(length, ' ');
        for (size_t i = 0; i < last; ++i) text[i] = i % 3 == 1 ? inner : 'A' + static_cast<char>(i % 26);
        if (last > 0) text[last - 1] = inner == ' ' ? 'Z' : inner;
        const std::string expected_end = text.substr(0, last);
        EXPECT_EQ(without_end_blanks(text), expected_end) << length << " " << last << " " << int(inner);
        size_t first = 0;
        while (first < expected_end.size() && expected_end[first] == ' ') ++first;
        EXPECT_EQ(blanks_trimmed(text), expected_end.substr(first)) << length << " " << last << " " << int(inner);
        EXPECT_EQ(trim_blanks("  " + text), expected_end.substr(first));
      }
}

}  // namespace
}  // namespace velmor
