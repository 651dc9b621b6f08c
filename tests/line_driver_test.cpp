#include "platform/line_driver.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "platform/line_io.h"
#include "platform/serial_device.h"
#include "pure/exit_and_failure.h"
#include "pure/telnet.h"
#include "support/child_process.h"
#include "support/pty_pair.h"

namespace velmor {
namespace {

using test::eventually;
using test::PtyPair;

// Everything the driver has received, read one byte at a time as the kit does.
std::string read_all(LineDriver& line, std::size_t count) {
  std::string got;
  eventually([&] {
    while (line.data_waiting()) got.push_back(static_cast<char>(line.read_char()));
    return got.size() >= count;
  });
  return got;
}

// ---------------------------------------------------------------- serial device on a pty

class SerialDeviceLineTest : public ::testing::Test {
 protected:
  PtyPair pty;
  std::unique_ptr<LineDriver> line =
      make_serial_device_line([this](std::string_view name) -> std::optional<std::string> {
        if (name == "VELMOR_COM1") return pty.slave_path;
        return std::nullopt;
      });
  LineSettings settings;  // port 1, speed 0, flow control 3
};

// Every byte value except XON and XOFF, which flow-control mode 3 keeps for itself.
std::string all_data_bytes() {
  std::string bytes;
  for (int c = 0; c < 256; ++c)
    if (c != 0x11 && c != 0x13) bytes.push_back(static_cast<char>(c));
  return bytes;
}

TEST_F(SerialDeviceLineTest, CarriesRawBytesBothWays) {
  EXPECT_EQ(line->open(settings), 0);
  EXPECT_FALSE(line->data_waiting());
  EXPECT_EQ(line->read_char(), 0);
  EXPECT_FALSE(line->carrier_lost());

  const std::string bytes = all_data_bytes();
  pty.send(bytes);
  EXPECT_EQ(read_all(*line, bytes.size()), bytes);
  EXPECT_EQ(line->read_char(), 0);

  line->send(bytes);
  EXPECT_EQ(pty.receive(bytes.size()), bytes);
  EXPECT_FALSE(line->hangup_seen());
}

TEST_F(SerialDeviceLineTest, PurgeDropsBufferedAndQueuedBytes) {
  line->open(settings);
  pty.send("first");
  ASSERT_TRUE(eventually([&] { return line->data_waiting(); }));
  pty.send("second");
  ASSERT_TRUE(eventually([&] {
    pollfd p{line->wait_fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }));
  line->purge_input();
  EXPECT_FALSE(line->data_waiting());
  EXPECT_EQ(line->read_char(), 0);

  pty.send("third");
  EXPECT_EQ(read_all(*line, 5), "third");
}

TEST_F(SerialDeviceLineTest, CloseRestoresTheDeviceSettings) {
  const int watcher = ::open(pty.slave_path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(watcher, 0);
  termios before{};
  ASSERT_EQ(::tcgetattr(watcher, &before), 0);

  line->open(settings);
  termios during{};
  ASSERT_EQ(::tcgetattr(watcher, &during), 0);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  EXPECT_NE(during.c_iflag & IXON, 0u);
  EXPECT_NE(during.c_iflag & IXOFF, 0u);
  EXPECT_NE(during.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(during.c_cflag & CSIZE, before.c_cflag & CSIZE);  // speed 0 keeps the framing
  EXPECT_EQ(during.c_cflag & HUPCL, 0u);                      // closing must not drop the BBS's modem line
  EXPECT_EQ(::cfgetospeed(&during), ::cfgetospeed(&before));

  line->close();
  termios after{};
  ASSERT_EQ(::tcgetattr(watcher, &after), 0);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  ::close(watcher);

  EXPECT_EQ(line->wait_fd(), -1);
  EXPECT_FALSE(line->carrier_lost());  // no line open
  line->close();                       // closing again changes nothing
}

TEST_F(SerialDeviceLineTest, ClosingALineNeverOpenedDoesNothing) {
  line->close();
  EXPECT_FALSE(line->carrier_lost());
  EXPECT_FALSE(line->data_waiting());
  EXPECT_EQ(line->read_char(), 0);
}

TEST_F(SerialDeviceLineTest, HangUpIsCarrierLost) {
  line->open(settings);
  // Held so that the pty's number is not freed and handed to a test running beside this one,
  // whose live pty the re-open below would otherwise find.
  const int keeper = ::open(pty.slave_path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(keeper, 0);
  pty.hang_up();
  EXPECT_TRUE(line->carrier_lost());
  EXPECT_TRUE(line->hangup_seen());
  EXPECT_FALSE(line->data_waiting());
  line->send(std::string(100000, 'x'));  // returns at once instead of waiting for room
  line->close();

  // The re-opened port finds the device gone: no caller can be served there.
  EXPECT_THROW(line->open(settings), RunTimeFailure);
  ::close(keeper);
}

TEST_F(SerialDeviceLineTest, HangUpIsSeenByDataWaitingAndBySend) {
  for (const bool by_send : {false, true}) {
    PtyPair other;
    auto driver = make_serial_device_line([&](std::string_view) { return std::optional(other.slave_path); });
    driver->open(settings);
    other.hang_up();
    if (by_send)
      driver->send("bye");
    else
      EXPECT_FALSE(driver->data_waiting());
    EXPECT_TRUE(driver->hangup_seen()) << (by_send ? "send" : "data waiting");
  }
}

// A port whose device cannot be opened is a failure the door reports, not a line without a caller:
// the error number says why, and the check's words say the same without opening the device.
struct UnopenablePort {
  const char* name;
  int port;
  const char* device;  // what VELMOR_COM<port> names; nullptr: not set
  int16_t number;
  const char* problem;  // serial_device_problem's words
};

class SerialDeviceThatCannotBeOpened : public ::testing::TestWithParam<UnopenablePort> {};

TEST_P(SerialDeviceThatCannotBeOpened, FailsWithItsReason) {
  const UnopenablePort& c = GetParam();
  const EnvLookup env = [&c](std::string_view) {
    return c.device ? std::optional<std::string>(c.device) : std::nullopt;
  };
  auto line = make_serial_device_line(env);
  LineSettings settings;
  settings.port = c.port;
  try {
    line->open(settings);
    ADD_FAILURE() << "opened";
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, c.number);
  }
  EXPECT_FALSE(line->data_waiting());
  line->close();
  EXPECT_EQ(serial_device_problem(c.port, env), c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SerialDeviceThatCannotBeOpened,
    ::testing::Values(UnopenablePort{"not_there", 1, "/nonexistent/ttyS0", 53, "/nonexistent/ttyS0 is not there"},
                      UnopenablePort{"port_0", 0, nullptr, 68, "serial port 0 names no device"},
                      UnopenablePort{"negative_port", -3, nullptr, 68, "serial port -3 names no device"}),
    [](const auto& i) { return std::string(i.param.name); });

// A device the door's user may not open (tried as nobody, whom permissions stop) is error 70, and
// the check says so without opening it.
TEST(SerialDeviceLine, ADeviceTheDoorsUserMayNotOpenIsError70) {
  PtyPair pty;
  ASSERT_EQ(::chmod(pty.slave_path.c_str(), 0600), 0);
  const auto held = test::run_in_child(
      [&] {
        const EnvLookup env = [&](std::string_view) { return std::optional(pty.slave_path); };
        auto line = make_serial_device_line(env);
        try {
          line->open(LineSettings{});
          return false;
        } catch (const RunTimeFailure& f) {
          return f.number == 70 &&
                 serial_device_problem(1, env) == pty.slave_path + " may not be opened by the door's user";
        }
      },
      {.as_nobody = true});
  EXPECT_EQ(held, test::ChildResult::held);
}

// ---------------------------------------------------------------- serial device handed over

// The raised failure's error number, or 0 when the open went through.
int open_failure(LineDriver& line, const LineSettings& settings) {
  try {
    line.open(settings);
  } catch (const RunTimeFailure& failure) {
    return failure.number;
  }
  return 0;
}

// A BBS that hands the door its serial line by descriptor (DOOR32.SYS comm type 1): the door runs it
// raw, gives it back as it was and leaves it open, for the descriptor is the BBS's.
TEST(SerialDeviceLine, HandedOverDescriptorIsRawWhileOpenAndStaysOpen) {
  PtyPair pty;
  const int slave = ::open(pty.slave_path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios before{};
  ASSERT_EQ(::tcgetattr(slave, &before), 0);
  auto line =
      make_serial_device_line([](std::string_view) { return std::optional<std::string>("/nonexistent/ttyS0"); });
  EXPECT_EQ(line->open(LineSettings{.kind = LineKind::handed_over_serial, .handle = slave}), 0);
  EXPECT_EQ(line->wait_fd(), slave);
  termios during{};
  ASSERT_EQ(::tcgetattr(slave, &during), 0);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  pty.send("k\xff");
  EXPECT_EQ(read_all(*line, 2), "k\xff");
  line->send("\xff");
  EXPECT_EQ(pty.receive(1), "\xff");  // a serial line carries no telnet: nothing doubled
  line->close();
  termios after{};
  ASSERT_EQ(::tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_NE(::fcntl(slave, F_GETFD), -1);
  ::close(slave);
}

TEST(SerialDeviceLine, HandedOverNumberThatIsNoTerminalIsBadFileNumber) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const int closed = ::dup(p[0]);
  ::close(closed);
  auto line = make_serial_device_line();
  for (const int fd : {closed, p[0]})
    EXPECT_EQ(open_failure(*line, LineSettings{.kind = LineKind::handed_over_serial, .handle = fd}), 52) << fd;
  ::close(p[0]);
  ::close(p[1]);
}

// ---------------------------------------------------------------- standard handles

enum class Handles { pipes, socket_pair };

// The door's two handles and the caller's ends of them.
struct HandlePair {
  int in = -1, out = -1;                // the door reads in, writes out
  int caller_out = -1, caller_in = -1;  // the caller writes caller_out, reads caller_in

  explicit HandlePair(Handles kind) {
    int a[2], b[2];
    if (kind == Handles::socket_pair) {
      EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, a), 0);
      in = out = a[0];
      caller_out = caller_in = a[1];
      return;
    }
    EXPECT_EQ(::pipe(a), 0);
    EXPECT_EQ(::pipe(b), 0);
    in = a[0];
    caller_out = a[1];
    caller_in = b[0];
    out = b[1];
  }
  ~HandlePair() {
    for (int fd : {in, out, caller_in, caller_out}) close_once(fd);
  }
  void close_once(int& fd) {
    if (fd < 0) return;
    ::close(fd);
    for (int* same : {&in, &out, &caller_in, &caller_out})
      if (*same == fd && same != &fd) *same = -1;
    fd = -1;
  }
  void caller_sends(const std::string& bytes) {
    ASSERT_EQ(::write(caller_out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string caller_receives(std::size_t count) {
    std::string got(count, '\0');
    std::size_t have = 0;
    while (have < count) {
      const ssize_t n = ::read(caller_in, got.data() + have, count - have);
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }
    got.resize(have);
    return got;
  }
};

class StandardHandlesLineTest : public ::testing::TestWithParam<Handles> {
 protected:
  static void SetUpTestSuite() { install_hangup_signals(); }
  HandlePair h{GetParam()};
  std::unique_ptr<LineDriver> line = make_standard_handles_line(h.in, h.out);
};

TEST_P(StandardHandlesLineTest, AnswersReadyAndCarriesBytesBothWays) {
  EXPECT_EQ(line->open(LineSettings{}), fossil_ready);
  EXPECT_FALSE(line->data_waiting());
  EXPECT_EQ(line->read_char(), 0);

  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  h.caller_sends(bytes);
  EXPECT_EQ(read_all(*line, bytes.size()), bytes);
  line->send(bytes);
  // CP437's 255 is a blank; sent as 255 it would start a telnet command behind the BBS.
  std::string shown = bytes;
  shown.back() = ' ';
  EXPECT_EQ(h.caller_receives(bytes.size()), shown);
  EXPECT_FALSE(line->carrier_lost());
  EXPECT_EQ(line->wait_fd(), h.in);
}

TEST_P(StandardHandlesLineTest, PurgeDropsWhatHasArrived) {
  line->open(LineSettings{});
  h.caller_sends("typed ahead");
  ASSERT_TRUE(line->data_waiting());
  h.caller_sends(std::string(20000, 'y'));
  line->purge_input();
  EXPECT_FALSE(line->data_waiting());
  h.caller_sends("Q");
  EXPECT_EQ(line->read_char(), 'Q');
}

TEST_P(StandardHandlesLineTest, CallerClosingIsCarrierLoss) {
  line->open(LineSettings{});
  h.caller_sends("last");
  h.close_once(h.caller_out);
  EXPECT_TRUE(eventually([&] { return line->carrier_lost(); }));
  EXPECT_TRUE(line->hangup_seen());
  EXPECT_FALSE(line->data_waiting());
  EXPECT_EQ(line->read_char(), 0);
}

TEST_P(StandardHandlesLineTest, SendingToAClosedCallerIsHangUp) {
  line->open(LineSettings{});
  h.close_once(h.caller_in);
  line->send("anyone?");
  line->send("anyone?");
  EXPECT_TRUE(line->hangup_seen());
}

TEST_P(StandardHandlesLineTest, CloseLeavesTheHandlesOpenForTheNextOpen) {
  line->open(LineSettings{});
  line->close();
  EXPECT_EQ(line->wait_fd(), -1);
  EXPECT_FALSE(line->carrier_lost());
  EXPECT_NE(::fcntl(h.in, F_GETFD), -1);
  EXPECT_NE(::fcntl(h.out, F_GETFD), -1);
  EXPECT_EQ(line->open(LineSettings{}), fossil_ready);
  h.caller_sends("again");
  EXPECT_EQ(read_all(*line, 5), "again");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StandardHandlesLineTest, ::testing::Values(Handles::pipes, Handles::socket_pair),
                         [](const auto& kind) { return kind.param == Handles::pipes ? "Pipes" : "SocketPair"; });

TEST(StandardHandlesLine, ClosedHandleAnswersNotReadyAndHasNoCarrier) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ::close(p[0]);
  ::close(p[1]);
  auto line = make_standard_handles_line(p[0], p[1]);
  EXPECT_EQ(line->open(LineSettings{}), 0);
  EXPECT_TRUE(line->carrier_lost());
}

// ---------------------------------------------------------------- standard handles on a pty

// How a BBS package leaves the pty it hands the door.
struct HostPty {
  const char* name;
  void (*set_up)(termios&);
};

const HostPty host_ptys[] = {
    // As a fresh pty comes (forkpty, node-pty): line editing, echo, CR to LF, signals from keys.
    {"default_mode", [](termios&) {}},
    // Cooked with 7-bit input and a speed of 0, which is no hang-up.
    {"cooked_stripped_speed_0",
     [](termios& t) {
       t.c_iflag |= ISTRIP;
       ::cfsetspeed(&t, B0);
     }},
    // Raw already, as the newest packages hand it over.
    {"raw", [](termios& t) { ::cfmakeraw(&t); }},
    // Reads held for 18 bytes or 2.1 s, 7 bits, Ctrl-D interrupting and Ctrl-\ stopping output.
    {"bsd_table",
     [](termios& t) {
       t.c_lflag &= ~ICANON;
       t.c_iflag |= ISTRIP;
       t.c_cc[VMIN] = 18;
       t.c_cc[VTIME] = 21;
       t.c_cc[VINTR] = 0x04;
       t.c_cc[VSTOP] = 0x1c;
     }},
};

class StandardHandlesOnAPty : public ::testing::TestWithParam<HostPty> {
 protected:
  static void SetUpTestSuite() { install_hangup_signals(); }
  void SetUp() override {
    slave = ::open(pty.slave_path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(slave, &t), 0);
    GetParam().set_up(t);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    line = make_standard_handles_line(slave, slave);
  }
  void TearDown() override {
    line.reset();
    if (slave >= 0) ::close(slave);
  }
  termios now() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(slave, &t), 0);
    return t;
  }

  PtyPair pty;
  int slave = -1;
  termios before{};
  std::unique_ptr<LineDriver> line;
};

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

// Every key reaches the door at once with all 8 bits, unechoed and untranslated: Ctrl-C, Ctrl-D and
// Ctrl-\ are bytes, never signals; the pty's settings are as they were once the line is closed.
TEST_P(StandardHandlesOnAPty, IsRawWhileOpenAndGivenBackAsItWas) {
  ASSERT_EQ(line->open(LineSettings{}), fossil_ready);
  const std::string keys = std::string("\x03\x04\x1c\x1a\x11\x13\r\n7\xff\xe9\x80", 12);
  pty.send(keys);
  EXPECT_EQ(read_all(*line, keys.size()), keys);
  line->send("a\nb\xe9");
  EXPECT_EQ(pty.receive(4), "a\nb\xe9");  // no echo of the keys before it, no CR added, nothing stripped
  EXPECT_FALSE(line->hangup_seen());
  line->close();
  EXPECT_TRUE(same_settings(now(), before));
}

// The idle windows' recovery step puts raw mode back on the open line, keeping what has arrived.
TEST_P(StandardHandlesOnAPty, ReinitialisingKeepsTheLineAndItsBytes) {
  line->open(LineSettings{});
  pty.send("12");
  termios cooked = now();
  cooked.c_lflag |= ICANON | ECHO;
  ::tcsetattr(slave, TCSANOW, &cooked);
  line->reinitialise();
  pty.send("3");
  EXPECT_EQ(read_all(*line, 3), "123");
  EXPECT_EQ(now().c_lflag & (ICANON | ECHO), 0u);
  EXPECT_FALSE(line->hangup_seen());
  line->close();
  EXPECT_TRUE(same_settings(now(), before));
}

INSTANTIATE_TEST_SUITE_P(Hosts, StandardHandlesOnAPty, ::testing::ValuesIn(host_ptys),
                         [](const auto& host) { return std::string(host.param.name); });

// A caller who stays connected but reads nothing is gone once the send limit has passed, so the
// door can end and give the node back.
TEST(StandardHandlesLine, CallerWhoReadsNothingIsHungUpAfterTheSendLimit) {
  install_hangup_signals();
  HandlePair h(Handles::socket_pair);
  auto line = make_standard_handles_line(h.in, h.out);
  line->open(LineSettings{});
  line->set_send_limit(200);
  line->send(std::string(4 << 20, 'x'));  // far more than the socket holds
  EXPECT_TRUE(line->hangup_seen());
  EXPECT_TRUE(line->carrier_lost());
}

// A caller who takes a piece now and then, never going quiet for as long as the limit, is hung up
// all the same once the limit has passed since it was set: the limit ends the send, not a silence.
TEST(StandardHandlesLine, CallerWhoReadsSlowlyIsHungUpAtTheSendLimit) {
  install_hangup_signals();
  HandlePair h(Handles::pipes);
  auto line = make_standard_handles_line(h.in, h.out);
  line->open(LineSettings{});
  line->set_send_limit(300);
  constexpr int pieces = 250;  // one every 20 ms: far longer than the limit
  std::atomic<bool> send_over{false};
  std::atomic<bool> reader_done{false};
  std::atomic<size_t> taken{0};
  std::thread caller([&] {
    std::array<char, 4096> piece{};
    for (int n = 0; n < pieces && !send_over; ++n) {
      ::poll(nullptr, 0, 20);
      pollfd p{h.caller_in, POLLIN, 0};
      if (::poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
        const ssize_t got = ::read(h.caller_in, piece.data(), piece.size());
        if (got > 0) taken += static_cast<size_t>(got);
      }
    }
    reader_done = true;
  });
  const std::string list(16 << 20, 'x');  // far more than the caller takes in all its pieces
  line->send(list);
  const bool caller_still_reading = !reader_done;
  send_over = true;
  caller.join();
  EXPECT_TRUE(line->hangup_seen());
  EXPECT_TRUE(caller_still_reading) << "the send went on for as long as the caller took pieces";
  EXPECT_GT(taken.load(), 0u);
  EXPECT_LT(taken.load(), list.size());
}

// ---------------------------------------------------------------- telnet socket handed over

const std::string iac(1, '\xff');

class TelnetSocketLineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { install_hangup_signals(); }
  HandlePair h{Handles::socket_pair};
  std::unique_ptr<LineDriver> line = make_telnet_socket_line(h.in);
};

// The caller's client mixes negotiations into the keys; the door gets the keys, and its bytes 255
// reach the client as IAC IAC.
TEST_F(TelnetSocketLineTest, CarriesTheKeysAndDoublesThe255s) {
  EXPECT_EQ(line->open(LineSettings{}), 0);
  EXPECT_EQ(line->wait_fd(), h.in);
  h.caller_sends(iac +
                 "\xfb\x01"
                 "1" +
                 iac + "\xfa\x1f" + std::string("\0\x50\0\x19", 4) + iac + "\xf0" + "\r\n" + iac + iac +
                 std::string("Q\r\0", 3));
  EXPECT_EQ(read_all(*line, 5), "1\r\xffQ\r");
  EXPECT_FALSE(line->data_waiting());
  line->send("10. \xff blank\r\n");
  EXPECT_EQ(h.caller_receives(14), "10. \xff\xff blank\r\n");
  EXPECT_FALSE(line->carrier_lost());
}

TEST_F(TelnetSocketLineTest, CommandSplitAcrossReadsIsStillTakenOut) {
  line->open(LineSettings{});
  for (const std::string& part : {iac, std::string("\xfd"), std::string("\x03")}) {
    h.caller_sends(part);
    EXPECT_FALSE(line->data_waiting());
  }
  h.caller_sends("\r");
  EXPECT_EQ(read_all(*line, 1), "\r");  // the CR comes at once, before whatever follows it
  h.caller_sends(std::string("\0", 1));
  EXPECT_FALSE(line->data_waiting());
  h.caller_sends("k");
  EXPECT_EQ(line->read_char(), 'k');
}

// A client that floods the line with commands holds the door for a bounded share of bytes a look.
TEST_F(TelnetSocketLineTest, FloodOfCommandsDoesNotHoldTheDoor) {
  line->open(LineSettings{});
  std::string flood;
  for (int i = 0; i < 10000; ++i) flood += iac + "\xf1";
  h.caller_sends(flood + "k");
  EXPECT_FALSE(line->data_waiting());  // the first look ends before the key
  EXPECT_EQ(read_all(*line, 1), "k");
}

// What a purge drops still goes through the protocol: the rest of a subnegotiation cut by it is
// not taken for keys.
TEST_F(TelnetSocketLineTest, PurgeKeepsTheProtocolInStep) {
  line->open(LineSettings{});
  h.caller_sends("ab" + iac + "\xfa\x18");
  ASSERT_TRUE(line->data_waiting());
  line->purge_input();
  EXPECT_FALSE(line->data_waiting());
  h.caller_sends(std::string("\0ANSI", 5) + iac + "\xf0" + "k");
  EXPECT_EQ(read_all(*line, 1), "k");
}

// A client that opens a subnegotiation and never ends it holds the caller's keys back only for the
// longest a subnegotiation may be.
TEST_F(TelnetSocketLineTest, UnendedSubnegotiationLetsTheKeysThroughAgain) {
  line->open(LineSettings{});
  h.caller_sends(iac + "\xfa\x18" + std::string(telnet::longest_subnegotiation - 1, ' ') + "1\r");
  EXPECT_EQ(read_all(*line, 2), "1\r");
}

TEST_F(TelnetSocketLineTest, EndOfTheSocketIsCarrierLost) {
  line->open(LineSettings{});
  h.close_once(h.caller_out);
  EXPECT_TRUE(eventually([&] { return line->carrier_lost(); }));
  EXPECT_TRUE(line->hangup_seen());
  EXPECT_EQ(line->read_char(), 0);
}

TEST_F(TelnetSocketLineTest, CloseLeavesTheSocketOpen) {
  line->open(LineSettings{});
  line->close();
  EXPECT_EQ(line->wait_fd(), -1);
  EXPECT_NE(::fcntl(h.in, F_GETFD), -1);
}

// A number in the drop file that names no open socket: no line to serve, said at once.
TEST(TelnetSocketLine, NumberThatNamesNoSocketIsBadFileNumber) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  PtyPair pty;
  const int closed = ::dup(p[0]);
  ::close(closed);
  for (const int fd : {closed, p[0], pty.master}) {
    auto line = make_telnet_socket_line(fd);
    EXPECT_EQ(open_failure(*line, LineSettings{}), 52) << fd;
  }
  ::close(p[0]);
  ::close(p[1]);
}

// ---------------------------------------------------------------- the last bytes

// A caller's side that takes what arrives slowly, as a BBS relaying to a slow modem or client does.
struct SlowReader {
  explicit SlowReader(int from) : fd(from), thread([this] { run(); }) {}
  ~SlowReader() {
    stop = true;
    thread.join();
  }
  void run() {
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) == 1 && (p.revents & POLLIN)) {
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) taken += static_cast<size_t>(n);
      }
      ::poll(nullptr, 0, 5);
    }
  }
  int fd;
  std::atomic<size_t> taken{0};
  std::atomic<bool> stop{false};
  std::thread thread;
};

// Closing the line waits until the caller's side has taken the last bytes, so a BBS that throws
// away what is left when the door ends loses nothing: on a socket, on pipes and on a pty.
TEST(LineEnd, CloseWaitsForTheLastBytesToBeTaken) {
  install_hangup_signals();
  const std::string farewell(2000, 'z');
  for (const Handles kind : {Handles::socket_pair, Handles::pipes}) {
    HandlePair h(kind);
    auto line = make_standard_handles_line(h.in, h.out);
    line->open(LineSettings{});
    SlowReader reader(h.caller_in);
    line->send(farewell);
    line->close();
    EXPECT_EQ(reader.taken, farewell.size()) << (kind == Handles::pipes ? "pipes" : "socket");
  }
  {
    PtyPair pty;
    const int slave = ::open(pty.slave_path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    auto line = make_standard_handles_line(slave, slave);
    line->open(LineSettings{});
    SlowReader reader(pty.master);
    line->send(farewell);
    line->close();
    EXPECT_EQ(reader.taken, farewell.size()) << "pty";
    ::close(slave);
  }
}

// A caller who has gone leaves nothing to wait for: the close is at once.
TEST(LineEnd, CloseAfterAHangUpDoesNotWait) {
  install_hangup_signals();
  HandlePair h(Handles::socket_pair);
  auto line = make_standard_handles_line(h.in, h.out);
  line->open(LineSettings{});
  line->send("bye");
  h.close_once(h.caller_in);
  ASSERT_TRUE(eventually([&] { return line->carrier_lost(); }));
  const int64_t before = monotonic_now_ms();
  line->close();
  EXPECT_LT(monotonic_now_ms() - before, drain_limit_ms);
}

// How long the end waits after its last send: the whole limit where the queue is measured (it ends
// as soon as the queue is empty), and on a pty the linger plus the bytes' time at the line's speed.
TEST(LineEnd, DrainWaitIsBoundedByWhatTheLineCanNeed) {
  struct Case {
    bool measured;
    std::size_t bytes;
    int64_t bits_per_second;
    int wait_ms;
  };
  const Case cases[] = {
      {true, 200, 38400, drain_limit_ms},
      {false, 0, 38400, pty_linger_ms},
      {false, 200, 0, pty_linger_ms},           // a pty at B0, as Synchronet sets it
      {false, 192, 38400, pty_linger_ms + 50},  // 1,920 bits at 38,400 a second
      {false, 300, 2400, drain_limit_ms},       // 1,250 ms at a modem's pace: the limit
      {false, std::size_t{1} << 40, 300, drain_limit_ms},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drain_wait_ms(c.measured, c.bytes, c.bits_per_second), c.wait_ms)
        << c.bytes << " at " << c.bits_per_second;
  // The door's farewell (about 500 bytes with its screen clearing) on a pty at 38,400: the door is
  // gone within 250 ms of its last byte.
  EXPECT_LE(drain_wait_ms(false, 520, 38400), 250);
}

// What was sent before the last send still counts while a caller at the drop file's speed cannot
// have had it yet.
TEST(LineEnd, BacklogIsWhatTheCallersSpeedHasNotCarried) {
  struct Case {
    std::size_t backlog;
    int64_t elapsed_ms;
    int64_t bits_per_second;
    std::size_t still;
  };
  const Case cases[] = {
      {1000, 0, 2400, 1000}, {1000, 1000, 2400, 760},                    // 240 bytes a second at 2,400
      {1000, 5000, 2400, 0}, {1000, -5, 2400, 1000},  {1000, 10, 0, 0},  // a speed not known: only the last send counts
  };
  for (const Case& c : cases)
    EXPECT_EQ(still_on_the_way(c.backlog, c.elapsed_ms, c.bits_per_second), c.still) << c.elapsed_ms;
}

// The door's side of a pty that its end drains: a raw slave, with the test as the host on the master.
struct DoorPty {
  PtyPair pty;
  int slave = ::open(pty.slave_path.c_str(), O_RDWR | O_NOCTTY);
  DoorPty() {
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
  }
  ~DoorPty() { ::close(slave); }
};

// A farewell as the door sends it when the caller leaves.
const std::string farewell_bytes = "\r\n\x1b[1;33m" + std::string(28, ' ') +
                                   "Thank you for using Vellimor's Top Ten\r\n\r\n" + "\x1b[1;36m" +
                                   std::string(20, ' ') + "Please wait while The Late Night Board reloads. \r\n";

// A host that looks for the door's exit before it reads what is queued in the pty, every 10 ms (as
// Synchronet does): what the door sent before its end is whole only if the end waited for it.
TEST(LineEnd, FarewellIsWholeForAHostThatStopsReadingAtTheDoorsExit) {
  install_hangup_signals();
  DoorPty door;
  ASSERT_GE(door.slave, 0);
  auto line = make_standard_handles_line(door.slave, door.slave);
  line->open(LineSettings{});
  std::atomic<bool> door_gone{false};
  std::string taken;
  std::thread host([&] {
    while (!door_gone) {
      char buf[512];
      pollfd p{door.pty.master, POLLIN, 0};
      if (::poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
        const ssize_t n = ::read(door.pty.master, buf, sizeof buf);
        if (n > 0) taken.append(buf, static_cast<size_t>(n));
      }
      ::poll(nullptr, 0, 10);
    }
  });
  ::poll(nullptr, 0, 30);  // the host has been round a few times, finding nothing
  line->send(farewell_bytes);
  line->close();
  door_gone = true;
  host.join();
  EXPECT_EQ(taken, farewell_bytes);
}

// A host that reads on has the farewell at once; the end lingers on the pty and then goes, well
// before the limit, and a host that closes the pty meanwhile ends the linger at once.
TEST(LineEnd, OnAPtyTheEndLingersAndAHangUpEndsIt) {
  install_hangup_signals();
  {
    DoorPty door;
    ASSERT_EQ(::write(door.slave, farewell_bytes.data(), farewell_bytes.size()),
              static_cast<ssize_t>(farewell_bytes.size()));
    EXPECT_EQ(door.pty.receive(farewell_bytes.size()), farewell_bytes);
    const int64_t sent = monotonic_now_ms();
    EXPECT_EQ(drain_output(door.slave, sent, farewell_bytes.size(), 38400), DrainEnd::lingered);
    EXPECT_LT(monotonic_now_ms() - sent, drain_limit_ms);
  }
  {
    DoorPty door;
    ASSERT_EQ(::write(door.slave, "bye", 3), 3);
    door.pty.hang_up();
    EXPECT_EQ(drain_output(door.slave, monotonic_now_ms(), 3, 0), DrainEnd::hung_up);
  }
}

// Whether TCP_NODELAY is set on a socket.
int no_delay_of(int fd) {
  int on = -1;
  socklen_t size = sizeof on;
  EXPECT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size), 0);
  return on;
}

// A connected loopback TCP pair: the door's end, as a BBS hands it over, and the caller's.
struct TcpPair {
  int door = -1, caller = -1;
  TcpPair() {
    const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listening, 1), 0);
    EXPECT_EQ(::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size), 0);
    caller = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    door = ::accept(listening, nullptr, nullptr);
    ::close(listening);
  }
  ~TcpPair() {
    ::close(door);
    ::close(caller);
  }
};

// On a TCP socket, whether DOOR32.SYS hands it over or it is the standard handles, small writes go
// at once while the door holds the line, and the socket is given back with the setting it had.
TEST(LineEnd, TcpSocketLineSendsWithoutDelayWhileOpen) {
  install_hangup_signals();
  const std::function<std::unique_ptr<LineDriver>(int)> drivers[] = {
      [](int fd) { return make_telnet_socket_line(fd); },
      [](int fd) { return make_standard_handles_line(fd, fd); },
  };
  for (const auto& make : drivers) {
    TcpPair tcp;
    ASSERT_GE(tcp.door, 0);
    ASSERT_EQ(no_delay_of(tcp.door), 0);
    auto line = make(tcp.door);
    line->open(LineSettings{});
    EXPECT_NE(no_delay_of(tcp.door), 0);
    line->send("x");
    line->close();
    EXPECT_EQ(no_delay_of(tcp.door), 0);
  }
}

// ---------------------------------------------------------------- receive buffer

TEST(ReceiveBuffer, TakesAtMostItsSizeFromAFloodAndKeepsOrder) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  std::string flood;
  for (int i = 0; i < 20000; ++i) flood.push_back(static_cast<char>('a' + i % 26));
  ASSERT_EQ(::write(p[1], flood.data(), flood.size()), static_cast<ssize_t>(flood.size()));

  ReceiveBuffer rx;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(rx.fill_from(p[0]));  // a full buffer reads no more
  std::string got;
  while (!rx.empty()) got.push_back(static_cast<char>(rx.take()));
  EXPECT_LT(got.size(), flood.size());

  while (got.size() < flood.size() && rx.fill_from(p[0])) {
    for (int i = 0; i < 100 && !rx.empty(); ++i) got.push_back(static_cast<char>(rx.take()));
  }
  EXPECT_EQ(got, flood);
  ::close(p[1]);
  EXPECT_FALSE(rx.fill_from(p[0]));  // end of file
  ::close(p[0]);
}

// ---------------------------------------------------------------- hang-up signals

// Exits 0 when an ignored SIGPIPE leaves no trace and the given signal sets the flag and wakes poll().
[[noreturn]] void check_hangup_signal(int sig) {
  install_hangup_signals();
  ::raise(SIGPIPE);
  const bool quiet = !hangup_signal_seen();
  pollfd before{hangup_signal_fd(), POLLIN, 0};
  const bool idle = ::poll(&before, 1, 0) == 0;
  ::raise(sig);
  pollfd after{hangup_signal_fd(), POLLIN, 0};
  const bool woke = ::poll(&after, 1, 1000) == 1;
  std::_Exit(quiet && idle && woke && hangup_signal_seen() ? 0 : 1);
}

// Each case runs in a freshly started process, because the signal state is process-wide and stays set.
class HangupSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(HangupSignalsTest, SignalIsSeenAndWakesPoll) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork that shares the self-pipe
  EXPECT_EXIT(check_hangup_signal(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, HangupSignalsTest, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& sig) { return sig.param == SIGHUP ? "Sighup" : "Sigterm"; });

}  // namespace
}  // namespace velmor
