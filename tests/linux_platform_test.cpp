#include "platform/linux_platform.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>

#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/descriptor.h"
#include "platform/watch_socket.h"
#include "pure/watch_messages.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

// A headless door whose caller's line (port 1) is the slave of a pty pair.
class LinuxPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VELMOR_COM1", pty.slave_path.c_str(), 1);
    ASSERT_EQ(os.line().open(LineSettings{}), 0);
  }
  void TearDown() override {
    os.line().close();
    ::unsetenv("VELMOR_COM1");
  }
  test::PtyPair pty;
  LinuxPlatform os{{.headless = true}};
};

TEST_F(LinuxPlatformTest, WaitEndsWhenTheLineHasData) {
  pty.send("ab");
  const int64_t start = os.monotonic_ms();
  os.wait_for_input(60000);
  EXPECT_LT(os.monotonic_ms() - start, 30000);
  ASSERT_TRUE(os.line().data_waiting());
  EXPECT_EQ(os.line().read_char(), 'a');

  // "b" now sits in the driver's buffer, where poll() cannot see it; the wait must not block.
  const int64_t again = os.monotonic_ms();
  os.wait_for_input(60000);
  EXPECT_LT(os.monotonic_ms() - again, 30000);
  EXPECT_EQ(os.line().read_char(), 'b');
}

TEST_F(LinuxPlatformTest, WaitEndsAfterItsTimeWhenNothingComes) {
  const int64_t start = os.monotonic_ms();
  os.wait_for_input(50);
  EXPECT_GE(os.monotonic_ms() - start, 40);  // it slept rather than spun
  EXPECT_FALSE(os.line().data_waiting());
  os.wait_for_input(50, false);
  EXPECT_FALSE(os.line().hangup_seen());
}

TEST_F(LinuxPlatformTest, BytesReachTheCallerAndHangUpIsSeen) {
  os.line().send("hello");
  os.wait_for_input(0);
  EXPECT_EQ(pty.receive(5), "hello");
  pty.hang_up();
  EXPECT_TRUE(os.line().carrier_lost());
  EXPECT_TRUE(os.line().hangup_seen());
  os.wait_for_input(60000);  // a hung-up line ends the wait at once
}

// True when the caller's side has bytes to read within the time.
bool caller_has_bytes(const test::PtyPair& pty, int ms) {
  pollfd p{pty.master, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
}

// What the door sends is collected and goes to the caller in one piece when the door waits, sleeps,
// or closes the line.
TEST_F(LinuxPlatformTest, SendsReachTheCallerWhenTheDoorWaits) {
  const std::vector<std::function<void()>> waits = {[&] { os.wait_for_input(0); }, [&] { os.wait_for_line(0); },
                                                    [&] { os.sleep_ms(0); }, [&] { os.line().close(); }};
  for (size_t i = 0; i < waits.size(); ++i) {
    os.line().send("hel");
    os.line().send("lo");
    EXPECT_FALSE(caller_has_bytes(pty, 50)) << i;
    waits[i]();
    EXPECT_EQ(pty.receive(5), "hello") << i;
  }
}

// A send that would make the collected bytes more than one write carries sends them first.
TEST_F(LinuxPlatformTest, WhatFillsOneWriteGoesOutWithoutAWait) {
  const std::string first(line_send_chunk - 100, 'a');
  os.line().send(first);
  os.line().send(std::string(200, 'b'));
  EXPECT_EQ(pty.receive(first.size()), first);
  EXPECT_FALSE(caller_has_bytes(pty, 50));
  os.wait_for_input(0);
  EXPECT_EQ(pty.receive(200), std::string(200, 'b'));
}

TEST(LinuxPlatform, HeadlessHasNoLocalSide) {
  LinuxPlatform os{{.headless = true}};
  EXPECT_FALSE(os.screen_is_shown());
  EXPECT_EQ(os.local_read_key(), std::nullopt);
  os.run_shell();  // nothing to hand the screen to
  EXPECT_EQ(os.dos_major_version(), 7);
  EXPECT_FALSE(os.line().carrier_lost());  // no line open
  EXPECT_EQ(os.line().read_char(), 0);
  ::setenv("VELMOR_TEST_NAME", "value", 1);
  EXPECT_EQ(os.env("VELMOR_TEST_NAME"), "value");
  ::unsetenv("VELMOR_TEST_NAME");
  EXPECT_EQ(os.env("VELMOR_TEST_NAME"), std::nullopt);
}

TEST(LinuxPlatform, NowIsTheLocalWallClock) {
  LinuxPlatform os{{.headless = true}};
  const time_t before = ::time(nullptr);
  const LocalTime t = os.now();
  tm local{};
  ::localtime_r(&before, &local);
  EXPECT_EQ(t.year, local.tm_year + 1900);
  EXPECT_EQ(t.month, local.tm_mon + 1);
  EXPECT_EQ(t.hour, local.tm_hour);
  EXPECT_GE(t.millisecond, 0);
  EXPECT_LT(t.millisecond, 1000);
}

// Exits 0 when a SIGTERM that came before a sleep and a wait cuts both short and counts as a hang-up.
[[noreturn]] void check_signal_ends_waits() {
  LinuxPlatform os{{.headless = true}};
  ::raise(SIGTERM);
  const int64_t start = os.monotonic_ms();
  os.sleep_ms(60000);
  os.wait_for_input(60000);
  std::_Exit(os.monotonic_ms() - start < 30000 && os.line().hangup_seen() ? 0 : 1);
}

// In a freshly started process: the hang-up signal's state is process-wide and stays set.
TEST(LinuxPlatform, HangupSignalCutsASleepShortAndIsAHangUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork that shares the self-pipe
  EXPECT_EXIT(check_signal_ends_waits(), ::testing::ExitedWithCode(0), "");
}

// A caller who has stopped reading holds up the send, not the sysop: a watcher who connects while
// the send waits is taken and gets the screen then, as the watcher's first wait expects.
TEST_F(LinuxPlatformTest, WatcherIsTakenWhileASendWaitsForTheCaller) {
  TempDir dir;
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  os.offer_screen(5);
  screen_write(os.screen(), "The caller has stopped reading");
  std::atomic<bool> sending{true};
  std::thread door([&] {
    os.line().send(std::string(4 << 20, 'x'));  // far more than the pty holds; the caller reads none
    os.show_now();
    sending = false;
  });
  const Fd watcher(connect_to_watch_socket("velmor-node5.sock"));
  pollfd p{watcher.fd, POLLIN, 0};
  std::string message;
  ScreenModel shown;
  const bool screen_came = watcher.fd >= 0 && ::poll(&p, 1, 10000) == 1 &&
                           receive_message(watcher.fd, message) == Receipt::message &&
                           take_screen_message(message, shown);
  const bool while_sending = sending;
  pty.hang_up();  // which ends the send
  door.join();
  std::filesystem::current_path(old_cwd);
  EXPECT_TRUE(screen_came);
  EXPECT_TRUE(while_sending);
  EXPECT_EQ(screen_row_text(shown, 1).rfind("The caller has stopped reading", 0), 0u);
}

}  // namespace
}  // namespace velmor
