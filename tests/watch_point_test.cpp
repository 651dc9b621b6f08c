// The door's side of watching on real sockets, in a directory of the test's own: the socket's
// name and its removal, and a watcher that misbehaves (stops reading, sends garbage, floods,
// hangs up) never blocks the door or gets what it should not.
#include "platform/watch_point.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/watch_socket.h"
#include "pure/watch_messages.h"
#include "support/busy_watch_socket.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string node3 = "velmor-node3.sock";

// Waits (bounded) for what the point's descriptors report and lets the point serve it.
void serve(WatchPoint& w) {
  pollfd fds[3];
  nfds_t count = 0;
  watch_add_fds(w, fds, count);
  if (::poll(fds, count, 2000) > 0) watch_serve(w, fds, count);
}

// Everything the door has sent so far; the last screen of it taken into `s`.
int take_screens(int fd, ScreenModel& s) {
  int screens = 0;
  std::string message;
  while (receive_message(fd, message) == Receipt::message) screens += take_screen_message(message, s) ? 1 : 0;
  return screens;
}

class WatchPointTest : public ::testing::Test {
 protected:
  WatchPointTest() { fs::current_path(dir.path); }
  ~WatchPointTest() override {
    watch_close(point);
    fs::current_path(old_cwd);
  }

  // Offers node 3 and attaches one watcher; the watcher's descriptor.
  int attach() {
    EXPECT_EQ(watch_open(point, 3), "");
    const int fd = connect_to_watch_socket(node3);
    EXPECT_GE(fd, 0);
    serve(point);
    EXPECT_GE(point.watcher.fd, 0);
    return fd;
  }

  TempDir dir;
  fs::path old_cwd = fs::current_path();
  WatchPoint point;
};

TEST_F(WatchPointTest, SocketIsNamedAfterTheNodeForItsOwnerAloneAndGoesAtTheClose) {
  ASSERT_EQ(watch_open(point, 3), "");
  struct stat st {};
  ASSERT_EQ(::lstat(node3.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  watch_close(point);
  EXPECT_FALSE(fs::exists(fs::symlink_status(node3)));
}

// A socket whose door was killed may be taken over; a live door's, or anything else, may not.
TEST_F(WatchPointTest, WhatHoldsTheNameDecidesTheOffer) {
  const fs::path elsewhere = dir.path / "elsewhere";
  dir.write("elsewhere", "keep me");
  enum class Holder { stale_socket, live_door, busy_door, link, file };
  const struct {
    const char* what;
    Holder holder;
    const char* expected_name;  // "" when nothing is offered
  } cases[] = {
      {"a socket left by a killed door", Holder::stale_socket, "velmor-node3.sock"},
      {"a live door on the same node", Holder::live_door, "velmor-node3-"},
      {"a live door whose backlog is full", Holder::busy_door, "velmor-node3-"},
      {"a planted link", Holder::link, ""},
      {"a file", Holder::file, ""},
  };
  for (const auto& c : cases) {
    WatchPoint live;
    test::BusyWatchSocket busy;
    switch (c.holder) {
      case Holder::stale_socket: {
        WatchPoint killed;
        ASSERT_EQ(watch_open(killed, 3), "");
        killed.listening = Fd{};  // gone without removing its socket
        break;
      }
      case Holder::live_door: ASSERT_EQ(watch_open(live, 3), ""); break;
      case Holder::busy_door: busy = test::make_busy_watch_socket(node3); break;
      case Holder::link: fs::create_symlink(elsewhere, node3); break;
      case Holder::file: dir.write(node3, "not a socket"); break;
    }
    WatchPoint w;
    const std::string problem = watch_open(w, 3);
    const std::string name = fs::path(w.path).filename().string();
    if (*c.expected_name != '\0') {
      EXPECT_EQ(problem, "") << c.what;
      EXPECT_EQ(name.rfind(c.expected_name, 0), 0u) << c.what << ": " << name;
    } else {
      EXPECT_NE(problem, "") << c.what;
      EXPECT_TRUE(fs::exists(fs::symlink_status(node3))) << c.what << ": left as it was";
    }
    watch_close(w);
    watch_close(live);
    fs::remove(node3);
  }
  EXPECT_EQ(dir.read("elsewhere"), "keep me");
}

TEST_F(WatchPointTest, CloseLeavesWhatTookTheNameMeanwhile) {
  ASSERT_EQ(watch_open(point, 3), "");
  fs::remove(node3);
  dir.write(node3, "someone else's");
  watch_close(point);
  EXPECT_EQ(dir.read(node3), "someone else's");
}

TEST_F(WatchPointTest, WatcherThatStopsReadingGetsTheWholeScreenOnceItReadsAgain) {
  const int fd = attach();
  point.frame_interval_ms = 0;  // every offer a screen of its own, so that the socket fills
  ScreenModel door;
  bool fell_behind = false;
  for (int n = 0; n < 5000 && !fell_behind; ++n) {
    screen_put(door, 1 + n % 25, 1 + n % 80, static_cast<uint8_t>('A' + n % 26), 0x1E);
    watch_offer(point, door);  // returns at once however full the socket is
    fell_behind = point.behind;
  }
  ASSERT_TRUE(fell_behind) << "the socket never filled";
  EXPECT_GE(point.watcher.fd, 0) << "a slow watcher is not dropped";
  screen_put_text(door, 12, 30, "LAST CHANGE", 0x4F);
  watch_offer(point, door);
  ScreenModel watched;
  EXPECT_GT(take_screens(fd, watched), 0);
  EXPECT_NE(watched.cells, door.cells) << "the last change could not have gone yet";
  watch_offer(point, door);
  take_screens(fd, watched);
  EXPECT_EQ(watched.cells, door.cells);
  EXPECT_FALSE(point.behind);
  ::close(fd);
}

// A caller typing changes the screen faster than a watcher needs it: the screens in between are
// never made, the latest goes when its turn comes (the wait wakes for it), and at the close.
TEST_F(WatchPointTest, QuickChangesAreCoalescedIntoOneScreenAtItsTurn) {
  const int fd = attach();
  point.frame_interval_ms = 2000;  // far longer than the test, so that no offer below gets its turn early
  ScreenModel door;
  ScreenModel watched;
  watch_offer(point, door);
  EXPECT_EQ(take_screens(fd, watched), 1);
  for (const char c : "typed"s) {
    screen_put(door, 5, 10, static_cast<uint8_t>(c), 0x07);
    watch_offer(point, door);
  }
  EXPECT_EQ(take_screens(fd, watched), 0);
  EXPECT_TRUE(point.timer_armed);
  nfds_t count = 0;
  pollfd fds[3];
  watch_add_fds(point, fds, count);
  EXPECT_EQ(count, 3u) << "the wait wakes when the screen's turn comes";
  watch_close(point);
  EXPECT_EQ(take_screens(fd, watched), 1);
  EXPECT_EQ(watched.cells, door.cells);
  ::close(fd);
}

TEST_F(WatchPointTest, AWaitingScreenGoesWhenTheWaitWakesForIt) {
  const int fd = attach();
  point.frame_interval_ms = 20;
  ScreenModel door;
  ScreenModel watched;
  watch_offer(point, door);
  screen_put_text(door, 1, 1, "NEXT", 0x07);
  watch_offer(point, door);
  EXPECT_EQ(take_screens(fd, watched), 1);
  serve(point);  // the frame timer ends the wait
  EXPECT_FALSE(point.timer_armed);
  watch_offer(point, door);
  EXPECT_EQ(take_screens(fd, watched), 1);
  EXPECT_EQ(watched.cells, door.cells);
  ::close(fd);
}

TEST_F(WatchPointTest, GarbageIsPassedOverAndKeysComeThrough) {
  const int fd = attach();
  for (const std::string& garbage :
       {"K"s, "Kab"s, "K\0\0"s, "X"s, "B"s, screen_message(ScreenModel{}), std::string(9000, 'K')})
    ASSERT_TRUE(send_message(fd, garbage));
  ASSERT_TRUE(send_message(fd, key_message(Key::f10)));
  EXPECT_EQ(watch_read_key(point), Key::f10);
  EXPECT_EQ(watch_read_key(point), std::nullopt);
  EXPECT_GE(point.watcher.fd, 0);
  ::close(fd);
}

TEST_F(WatchPointTest, FloodOfKeysIsTakenOneAtATime) {
  const int fd = attach();
  int sent = 0;
  while (sent < 100000 && send_message(fd, key_message(Key::character('x')))) ++sent;
  ASSERT_GT(sent, 0);
  int taken = 0;
  while (watch_read_key(point) == Key::character('x')) ++taken;
  EXPECT_EQ(taken, sent);
  watch_flush_keys(point);
  ::close(fd);
}

TEST_F(WatchPointTest, SecondWatcherIsRefusedWithTheReason) {
  const int first = attach();
  const int second = connect_to_watch_socket(node3);
  ASSERT_GE(second, 0);
  serve(point);
  pollfd p{second, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  std::string message;
  ASSERT_EQ(receive_message(second, message), Receipt::message);
  EXPECT_NE(reason_of_message(message).find("watched from another terminal"), std::string::npos);
  EXPECT_EQ(receive_message(second, message), Receipt::gone);
  ::close(second);
  ::close(first);
}

// An empty packet reads as the end of the connection, which is how the door takes it.
TEST_F(WatchPointTest, WatcherThatGoesIsLetGo) {
  for (const bool empty_packet : {false, true}) {
    const int fd = attach();
    if (empty_packet)
      ASSERT_EQ(::send(fd, "", 0, 0), 0);
    else
      ::close(fd);
    serve(point);
    watch_read_key(point);
    EXPECT_LT(point.watcher.fd, 0) << (empty_packet ? "empty packet" : "closed");
    if (empty_packet) ::close(fd);
    watch_close(point);
  }
}

}  // namespace
}  // namespace velmor
