#include "app/ParentConsole.h"

#include <gtest/gtest.h>

namespace quarlen::parent_console_test {
namespace {

// Tests run with standard error on a terminal, or a file or pipe of the runner's: the game's error
// line reaches someone there, and no dialog may wait for a click.
TEST(ParentConsole, ATestRunsErrorStreamIsRead) {
    EXPECT_TRUE(reach_parent_console());
}

}  // namespace
}  // namespace quarlen::parent_console_test

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quarlen::parent_console_test {
namespace {

// Closes the descriptors it is given when it goes.
class Descriptors {
  public:
    ~Descriptors() {
        for (int fd : fds_) {
            close(fd);
        }
    }
    int keep(int fd) {
        EXPECT_GE(fd, 0) << "could not open a descriptor for the test";
        fds_.push_back(fd);
        return fd;
    }

  private:
    std::vector<int> fds_;
};

TEST(ParentConsole, ReadDescriptorsAreTerminalsFilesAndPipes) {
    Descriptors open;
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    open.keep(pipe_ends[0]);
    EXPECT_TRUE(descriptor_is_read(open.keep(pipe_ends[1]))) << "a pipe, as tests and scripts use";

    char file_name[] = "/tmp/quarlen-stderr-XXXXXX";
    const int file = open.keep(mkstemp(file_name));
    unlink(file_name);
    EXPECT_TRUE(descriptor_is_read(file)) << "a file the caller redirected to";

    const int terminal = open.keep(posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const int terminal_side = open.keep(::open(ptsname(terminal), O_RDWR | O_NOCTTY));
    EXPECT_TRUE(descriptor_is_read(terminal_side)) << "a terminal";
}

TEST(ParentConsole, UnreadDescriptorsAreNullSocketsAndClosedOnes) {
    Descriptors open;
    EXPECT_FALSE(descriptor_is_read(open.keep(::open("/dev/null", O_WRONLY))));
    // A desktop session's journal takes a launched program's output through a socket.
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    open.keep(sockets[0]);
    EXPECT_FALSE(descriptor_is_read(open.keep(sockets[1])));
    // A descriptor number that is open nowhere.
    const int closed = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(closed, 0);
    close(closed);
    EXPECT_FALSE(descriptor_is_read(closed));
}

}  // namespace
}  // namespace quarlen::parent_console_test
#endif
