// What the programs read from a user's file or standard input is bounded:
// files, pipes, sockets and terminals are read no further than the limit;
// a folder or another device is refused before a byte is read.
#include "portable/read_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <string>

namespace ulm {
namespace {

// The text written into one end of a stream, read back from the other.
std::optional<std::string> through(const std::array<int, 2>& ends, const std::string& text,
                                   size_t limit, std::string& read) {
  EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(ends[1]);
  auto error = read_bounded(ends[0], "standard input", limit, read);
  close(ends[0]);
  return error;
}

TEST(ReadBounded, StreamsAreReadToTheirLimit) {
  std::array<int, 2> pipe_ends{}, socket_ends{};
  ASSERT_EQ(pipe(pipe_ends.data()), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, socket_ends.data()), 0);
  std::string read;
  EXPECT_EQ(through(pipe_ends, "2015\n3\n", 64, read), std::nullopt);
  EXPECT_EQ(read, "2015\n3\n");
  // A socket, as a program that spawns this one may hand it its input.
  EXPECT_EQ(through(socket_ends, "20\n09:45\n", 64, read), std::nullopt);
  EXPECT_EQ(read, "20\n09:45\n");

  ASSERT_EQ(pipe(pipe_ends.data()), 0);
  EXPECT_EQ(through(pipe_ends, std::string(65, 'x'), 64, read),
            "standard input is longer than the 64 bytes it may have");
}

TEST(ReadBounded, AFolderOrADeviceIsRefusedBeforeItIsRead) {
  std::string read;
  EXPECT_EQ(read_bounded_file("/tmp", "'/tmp'", 64, read), "'/tmp' is a folder, not a file");
  EXPECT_EQ(read_bounded_file("/dev/zero", "'/dev/zero'", 64, read),
            "'/dev/zero' is a device, not a file");
}

}  // namespace
}  // namespace ulm
