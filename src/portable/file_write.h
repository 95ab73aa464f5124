// Writing a whole file so that the target is either the new text or left
// as it was: never half written, whatever fails on the way; and standard
// output checked through its close, so that a full disk is never a success.
#pragma once

#include <ios>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace ulm {

// Writes `text` to a new file in the target's folder, flushes it to the
// disk (unless `to_disk` is false) and renames it over `path` (a file there
// is replaced, with the permissions a new file gets under the umask). On
// failure the temporary file is removed and the target is untouched; the
// answer is then a one-line message naming the path and the reason
// ("cannot write 'x.svg': it is a folder"), none on success. Without the
// flush to the disk (the headless program's snapshots, a thousand a run,
// at a millisecond each) a reader still never sees a cut file, only a
// crash of the machine itself could leave one.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view text,
                                            bool to_disk = true);

// Standard output through the program's own buffer, which remembers the
// first write that fails and why: while one lives, std::cout writes to it
// (and so does the C library's stdout, flushed at close). Made once, at the
// start of main; `close` is the program's last word on standard output.
class StandardOutput {
 public:
  StandardOutput();
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Flushes everything written and closes the file: a one-line message
  // when anything written was lost ("cannot write standard output: No
  // space left on device"), none when all of it arrived. `stderr_lost` is
  // set when standard error failed, which no message can tell.
  std::optional<std::string> close(bool& stderr_lost);

  // The program's exit status after `close`: `status` when everything
  // arrived; `failure` when standard output lost anything (with the
  // message "PROGRAM: cannot write standard output: ..." on standard
  // error), and when standard error did and `status` is 0.
  int finish(std::string_view program, int status, int failure);

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  std::streambuf* before_;
  std::ios_base::fmtflags flags_;
};

}  // namespace ulm
