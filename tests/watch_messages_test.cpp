// What the door and a watcher say to each other: the screen survives the trip whole, and nothing
// malformed is taken for a screen, a key or a reason. The socket's names are tested here too.
#include "pure/watch_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/watch_socket.h"

namespace velmor {
namespace {

using namespace std::string_literals;

// Fills every cell with values that vary by row and column, so that a lost or shifted cell shows
// up. Characters run from 8 at row 1, column 1 to 255 at row 25, column 80; the attribute there is
// 25 + 240 = 265, which the cast wraps to 9.
ScreenModel busy_screen() {
  ScreenModel s;
  for (int row = 1; row <= ScreenModel::rows; ++row)
    for (int col = 1; col <= ScreenModel::cols; ++col)
      screen_put(s, row, col, static_cast<uint8_t>(row * 7 + col), static_cast<uint8_t>(row + col * 3));
  screen_move_cursor(s, 25, 80);
  s.cursor_visible = false;
  s.hidden = true;  // the sysop has the local display off
  return s;
}

TEST(WatchMessages, ScreenArrivesWhole) {
  const ScreenModel sent = busy_screen();
  ScreenModel got;
  const uint64_t before = got.changes;
  ASSERT_TRUE(take_screen_message(screen_message(sent), got));
  EXPECT_EQ(got.cells, sent.cells);
  EXPECT_EQ(got.row, 25);
  EXPECT_EQ(got.col, 80);
  EXPECT_FALSE(got.cursor_visible);
  EXPECT_TRUE(got.hidden);
  EXPECT_NE(got.changes, before) << "a drawer must see that the screen changed";
}

TEST(WatchMessages, MalformedScreenLeavesTheModelAlone) {
  const std::string good = screen_message(busy_screen());
  // Byte 0 is the kind, 1 the cursor's row, 2 its column and 3 the flags, so each altered copy
  // differs from a good message in one byte. Flag value 4 is the first bit past the two in use.
  const auto with = [&good](size_t at, char value) {
    std::string m = good;
    m[at] = value;
    return m;
  };
  const struct {
    const char* what;
    std::string message;
  } cases[] = {
      {"empty", ""},
      {"a key", "Ka"},
      {"another kind", with(0, 'K')},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"one byte long", good + "x"},
      {"row 0", with(1, 0)},
      {"row 26", with(1, 26)},
      {"column 0", with(2, 0)},
      {"column 81", with(2, 81)},
      {"a flag beyond the cursor's and the display's", with(3, 4)},
  };
  for (const auto& c : cases) {
    ScreenModel s;
    // A refused message must not be half applied: if the change count moved, a drawer would take
    // the screen for a new one.
    const ScreenModel before = s;
    EXPECT_FALSE(take_screen_message(c.message, s)) << c.what;
    EXPECT_EQ(s.cells, before.cells) << c.what;
    EXPECT_EQ(s.changes, before.changes) << c.what;
  }
}

TEST(WatchMessages, OnlyKeysThePcDeliversAreKeys) {
  // A key is K and one character byte, or K, NUL and a scan code, as in K 00 44 for F10. The s
  // suffix keeps the NULs; a plain literal would end at the first.
  const struct {
    std::string message;
    std::optional<Key> key;
  } cases[] = {
      {"Ka", Key::character('a')}, {"K\r", Key::enter},   {"K\0\x44"s, Key::f10},
      {"K\0\x48"s, Key::up},       {"K", std::nullopt},   {"K\0"s, std::nullopt},
      {"K\0\0"s, std::nullopt},    {"Kab", std::nullopt}, {"Ka\0"s, std::nullopt},
      {"Fa", std::nullopt},        {"", std::nullopt},    {std::string(5000, 'K'), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_of_message(c.message), c.key) << testing::PrintToString(c.message);
    // Each accepted message must also be exactly what key_message makes of its key.
    if (c.key) {
      EXPECT_EQ(key_message(*c.key), c.message);
    }
  }
}

TEST(WatchMessages, ReasonIsOneLineOfPrintableText) {
  EXPECT_EQ(reason_of_message(refusal_message("this node is busy")), "this node is busy");
  // Carriage return, line feed and escape are dropped, so the rest of the clear-screen sequence,
  // [2J, stays as plain text.
  EXPECT_EQ(reason_of_message("Rline\r\n\x1b[2Jend"), "line[2Jend");
  EXPECT_EQ(reason_of_message(refusal_message(std::string(500, 'x'))).size(), 200u);
  EXPECT_EQ(reason_of_message("Ka"), "");
  EXPECT_EQ(reason_of_message(""), "");
}

TEST(WatchSocketNames, NodeAndFileNameGoBothWays) {
  const struct {
    const char* node;
    const char* file;
  } pairs[] = {{"1", "velmor-node1.sock"}, {"12", "velmor-node12.sock"}, {"1-4242", "velmor-node1-4242.sock"}};
  for (const auto& p : pairs) {
    EXPECT_EQ(watch_socket_name(p.node), p.file);
    EXPECT_EQ(node_of_socket_name(p.file), p.node);
  }
  // An empty name means the node was refused; a slash in it could lead the path out of the
  // directory.
  for (const char* node : {"", "../1", "1/2", "a b", "1.sock"}) EXPECT_EQ(watch_socket_name(node), "") << node;
  for (const char* file : {"velmor", "velmor-node.sock", "velmor-node1.socket", "node1.sock", "velmor-node1 .sock"})
    EXPECT_EQ(node_of_socket_name(file), "") << file;
}

}  // namespace
}  // namespace velmor
