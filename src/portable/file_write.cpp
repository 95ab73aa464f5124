#include "portable/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace ulm {

namespace {

std::string failure(const std::string& path, const std::string& reason) {
  return "cannot write '" + path + "': " + reason;
}

// Writes everything, resuming after a short write or a signal.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> write_whole_file(const std::string& path, std::string_view text,
                                            bool to_disk) {
  if (path.empty()) return failure(path, "no file named");
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    return failure(path, "it is a folder");
  }
  if (path.back() == '/') return failure(path, "it names a folder");
  // The temporary file beside the target, so that the rename stays within
  // one file system and replaces the target in one step.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(temporary.begin(), temporary.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) return failure(path, std::strerror(errno));
  temporary = buffer.data();

  // mkstemp's file is for its owner alone; the target gets what any new
  // file would.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok =
      ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, text) && (!to_disk || ::fsync(fd) == 0);
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    ::unlink(temporary.c_str());
    return failure(path, std::strerror(error));
  }
  return std::nullopt;
}

// Bytes for file descriptor 1, written when 64 KiB have gathered and at
// every flush; the first failing write's errno is kept, and after it
// nothing more is tried.
class StandardOutput::Buffer : public std::streambuf {
 public:
  Buffer() { setp(space_, space_ + sizeof space_); }

  int error() const { return error_; }

  // Writes what has gathered; false once a write has failed.
  bool drain() {
    const std::string_view gathered(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(space_, space_ + sizeof space_);
    if (error_ == 0 && !write_all(STDOUT_FILENO, gathered)) error_ = errno != 0 ? errno : EIO;
    return error_ == 0;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  char space_[65536];
  int error_ = 0;
};

StandardOutput::StandardOutput()
    : buffer_(std::make_unique<Buffer>()),
      before_(std::cout.rdbuf(buffer_.get())),
      flags_(std::cout.flags()) {
  // On a terminal each line shows as it is written, as the C library's
  // line buffering would show it.
  if (::isatty(STDOUT_FILENO) != 0) std::cout.setf(std::ios::unitbuf);
}

StandardOutput::~StandardOutput() {
  std::cout.flags(flags_);
  std::cout.rdbuf(before_);
}

std::optional<std::string> StandardOutput::close(bool& stderr_lost) {
  // What the C library's stdout holds went out before the program's own
  // text began or is none; flushed first all the same, its failure counted.
  errno = 0;
  int error = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 ? (errno != 0 ? errno : EIO) : 0;
  buffer_->drain();
  if (error == 0) error = buffer_->error();
  // The descriptor closed, not the FILE, which the standard streams still
  // flush as the program ends: a file system may report a lost write only
  // at the close.
  if (::close(STDOUT_FILENO) != 0 && error == 0 && errno != EBADF) error = errno;
  stderr_lost = std::fflush(stderr) != 0 || std::ferror(stderr) != 0 || !std::cerr;
  if (error == 0) return std::nullopt;
  return std::string("cannot write standard output: ") + std::strerror(error);
}

int StandardOutput::finish(std::string_view program, int status, int failure) {
  bool stderr_lost = false;
  if (const std::optional<std::string> error = close(stderr_lost)) {
    std::cerr << program << ": " << *error << '\n';
    return failure;
  }
  // A lost message changes only a success: a status that already tells a
  // failure is the more precise one.
  return stderr_lost && status == 0 ? failure : status;
}

}  // namespace ulm
