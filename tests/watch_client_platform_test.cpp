// The platform functions the watcher reaches the system through: its connection to a node's
// socket, which says why it failed, and its wait on several descriptors.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/input_wait.h"
#include "platform/watch_point.h"
#include "platform/watch_socket.h"
#include "support/busy_watch_socket.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// Leaves the socket file of a door that was killed: bound, then closed without being removed.
void leave_dead_socket(const std::string& name) {
  // Zero-filled, so that the copied name ends in a NUL; for that the name must be shorter than
  // sun_path.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.data(), name.size());
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
  ASSERT_GE(fd, 0);
  // The bind creates the file; with no listener behind it, a later connect is refused.
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// Socket names here are relative, so each test runs inside its own temporary directory. old_cwd is
// initialised before the constructor body changes directory, and the destructor body changes back
// before dir is destroyed.
class WatcherConnection : public ::testing::Test {
 protected:
  WatcherConnection() { fs::current_path(dir.path); }
  ~WatcherConnection() override { fs::current_path(old_cwd); }
  fs::path old_cwd = fs::current_path();
  TempDir dir;
};

TEST_F(WatcherConnection, SaysWhyThereIsNone) {
  leave_dead_socket("velmor-node2.sock");
  const test::BusyWatchSocket held_up = test::make_busy_watch_socket("velmor-node4.sock");
  struct Case {
    std::string name;
    ConnectFailure failure;
    std::string system_text;
  };
  // The texts are the system's wording for ENOENT, ECONNREFUSED, EAGAIN and ENAMETOOLONG; a name
  // of 200 characters does not fit in sun_path.
  const std::vector<Case> cases = {
      {"velmor-node1.sock", ConnectFailure::no_such_socket, "No such file or directory"},
      {"velmor-node2.sock", ConnectFailure::door_gone, "Connection refused"},
      {"velmor-node4.sock", ConnectFailure::busy, "Resource temporarily unavailable"},
      {std::string(200, 'n'), ConnectFailure::other, "File name too long"},
  };
  for (const Case& c : cases) {
    const WatchConnection connection = connect_watcher(c.name);
    EXPECT_EQ(connection.failure, c.failure) << c.name;
    EXPECT_EQ(connection.system_text, c.system_text) << c.name;
    EXPECT_LT(connection.fd.fd, 0) << c.name;
  }
}

TEST_F(WatcherConnection, ReachesALiveDoor) {
  WatchPoint door;
  ASSERT_EQ(watch_open(door, 3), "");
  // A connect succeeds once it is queued at the listener, so the door need not accept it first.
  const WatchConnection connection = connect_watcher("velmor-node3.sock");
  EXPECT_EQ(connection.failure, ConnectFailure::none);
  EXPECT_GE(connection.fd.fd, 0);
  watch_close(door);
}

// The two ends of a pipe, closed at the end of the test.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    ::close(read);
    ::close(write);
  }
};

TEST(InputWait, SaysWhichDescriptorsAreReady) {
  Pipe with_input, empty, hung_up;
  ASSERT_EQ(::write(with_input.write, "k", 1), 1);
  ::close(hung_up.write);
  // Keeps the destructor from closing that number again, when it might already belong to another
  // descriptor.
  hung_up.write = -1;
  // Results keep the order of the arguments: -1 holds its place and is not ready, while a pipe
  // whose writer has gone is ready, because a read would return end of file at once.
  const InputWait wait = wait_for_input({with_input.read, empty.read, -1, hung_up.read}, 0);
  EXPECT_FALSE(wait.failed);
  EXPECT_EQ(wait.ready, (std::vector<bool>{true, false, false, true}));
}

TEST(InputWait, NothingReadyWhenTheTimeIsUp) {
  Pipe empty;
  // Running out of time is not a failure: the result still has one entry per descriptor, here
  // false.
  const InputWait wait = wait_for_input({empty.read}, 0);
  EXPECT_FALSE(wait.failed);
  EXPECT_EQ(wait.ready, std::vector<bool>{false});
}

}  // namespace
}  // namespace velmor
