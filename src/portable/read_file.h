// Reading a file from outside the program whole, with a bound: a key script,
// a canon file. What a user names may be a folder, a device that never ends
// (/dev/zero) or a file of gigabytes; each is refused with a message before
// the program holds more than the bound in memory.
//
// Over POSIX file descriptors, so that the kind of file is the kind of the
// one opened (fstat), not of what the name meant a moment before.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace ulm {

// Reads what the open descriptor `fd` gives until its end into `text`, when
// that is at most `limit` bytes and `fd` is a file or a stream: a pipe, a
// socket (what many programs pipe through) or a terminal that a person
// types at, each read no further than the limit. A folder or another
// device (/dev/zero) is refused before a byte is read; a file's size is
// checked before it is read. `name` is how messages call it ("'keys.txt'",
// "standard input"). Nothing on success, else a one-line message naming it
// and the reason. `fd` stays open.
inline std::optional<std::string> read_bounded(int fd, const std::string& name, size_t limit,
                                               std::string& text) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return "cannot read " + name + ": " + std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return name + " is a folder, not a file";
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode) &&
      isatty(fd) == 0) {
    return name + " is a device, not a file";
  }
  const std::string too_long =
      name + " is longer than the " + std::to_string(limit) + " bytes it may have";
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > limit) {
    return too_long;
  }
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return "cannot read " + name + ": " + std::strerror(errno);
    if (got == 0) return std::nullopt;
    // A pipe, or a file that grew since fstat: stopped once past the bound.
    if (static_cast<size_t>(got) > limit - text.size()) return too_long;
    text.append(buffer, static_cast<size_t>(got));
  }
}

// The same for the file at `path`, which messages call `name`.
inline std::optional<std::string> read_bounded_file(const std::string& path,
                                                    const std::string& name, size_t limit,
                                                    std::string& text) {
  // Not blocking at the open: a device that would wait there (a serial
  // line) is refused at once.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return "cannot read " + name + ": " + std::strerror(errno);
  // Blocking again for the reads, so that a pipe's writer is waited for.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::optional<std::string> error = read_bounded(fd, name, limit, text);
  close(fd);
  return error;
}

}  // namespace ulm
