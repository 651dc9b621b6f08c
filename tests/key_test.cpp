#include "pure/key.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// The scan codes the PC's keyboard gives its extended keys.
TEST(Key, NamedKeysCarryThePcsScanCodes) {
  const struct {
    Key key;
    uint8_t scan;
  } cases[] = {
      {Key::alt_x, 45}, {Key::alt_n, 49}, {Key::f1, 59},   {Key::f2, 60},    {Key::f3, 61},   {Key::f4, 62},
      {Key::f5, 63},    {Key::f6, 64},    {Key::f7, 65},   {Key::f8, 66},    {Key::f9, 67},   {Key::f10, 68},
      {Key::home, 71},  {Key::up, 72},    {Key::left, 75}, {Key::right, 77}, {Key::down, 80},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.key.kind, KeyKind::extended) << int{c.scan};
    EXPECT_EQ(c.key.code, c.scan);
  }
  EXPECT_EQ(Key::enter, Key::character('\r'));
  EXPECT_EQ(Key::backspace, Key::character('\b'));
  EXPECT_EQ(Key::del, Key::character('\x7f'));
  EXPECT_EQ(Key::esc, Key::character('\x1b'));
}

// What types itself into a reply, and what spoils a pass: the bounds at 31/32, 126/127 (DEL erases,
// it is no letter) and 127/128, and an extended key whose scan code would be a letter's.
TEST(Key, PrintableAndUpperHalf) {
  const struct {
    Key key;
    bool printable;
    bool upper_half;
  } cases[] = {
      {Key::character('\x1f'), false, false},
      {Key::character(' '), true, false},
      {Key::character('a'), true, false},
      {Key::character('~'), true, false},
      {Key::character('\x7f'), false, false},
      {Key::character('\x80'), false, true},
      {Key::character('\xff'), false, true},
      {Key::enter, false, false},
      {Key::esc, false, false},
      {Key::extended('H'), false, false},
      {Key::extended(0xE0), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.key.printable(), c.printable) << int{c.key.code};
    EXPECT_EQ(c.key.upper_half(), c.upper_half) << int{c.key.code};
  }
}

}  // namespace
}  // namespace velmor
