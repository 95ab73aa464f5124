// The whole program on the in-memory screen, fed arbitrary key streams: the
// line inputs and the search's key poll both take their keys from the same
// bytes, and a bound on the polls ends a search that nothing stops.
//
// Input bytes: [date] then keys (a zero byte and a scan code make a special
// key). `date` picks the computer's local date: a usual one, none at all, or
// the next ten bytes as they stand.
#include <array>

#include "app/main_line.h"
#include "fuzz_support.h"

namespace ulm::fuzz {
namespace {

// Search steps per run: enough to pass midnight and to find an eclipse near
// the starting moment, few enough to keep a run short.
constexpr uint64_t kMaxPolls = 64;

constexpr std::array<const char*, 5> kDates = {"05-09-2024", "01-01-2000", "12-31-1999",
                                               "02-29-2024", "03-20-2015"};

// The line inputs and the search's key poll take their keys from the same
// bytes; the poll also ends the run past the bound.
class PollingKeyboard : public FuzzKeyboard {
 public:
  using FuzzKeyboard::FuzzKeyboard;

  std::optional<Key> poll_key(const Screen& s) override {
    check_cursor_anywhere(s);
    if (++polls_ > kMaxPolls) {
      end_program(3);
      return std::nullopt;
    }
    // The picture of every step is complete here.
    if (polls_ % 16 == 1) check_pixels(s);
    return in_.key();
  }

 private:
  uint64_t polls_ = 0;
};

}  // namespace
}  // namespace ulm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ulm;
  using namespace ulm::fuzz;
  ByteReader in(data, size);
  const uint8_t pick = in.byte() % 8;
  std::optional<std::string> date;
  if (pick < kDates.size()) {
    date = kDates[pick];
  } else if (pick > kDates.size()) {
    date = std::string(in.bytes(10));
  }
  PollingKeyboard keyboard(in, date);
  Screen& s = fuzz_screen(keyboard);
  runs_through(keyboard, [&] { run_clock(s); });
  check_cursor_anywhere(s);
  check_pixels(s);
  return 0;
}
