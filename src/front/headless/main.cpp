// ulmclock-headless: the clock on the in-memory screen, driven by a key
// script, writing what the screen shows at every wait for input.
//
//   ulmclock-headless --date MM-DD-YYYY --keys FILE --out DIR [--png] [--real-sky]
//                     [--max-polls N] [--max-snapshots N] [--now | --now=YYYY-MM-DDTHH:MMZ]
//   ulmclock-headless --help
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "astro/civil_calendar.h"
#include "draw/real_sky_layer.h"
#include "front/headless/headless.h"
#include "portable/file_write.h"
#include "portable/read_file.h"
#include "portable/terminal_text.h"
#include "screen/png.h"
#include "screen/text_dump.h"
#include "sky/real_hands.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kWriteError = 1;

// A one-line message on standard error, what came from outside in it shown
// safely (terminal_safe).
void say(const std::string& message) {
  std::cerr << "ulmclock-headless: " << ulm::terminal_safe(message) << "\n";
}

int usage(const std::string& problem) {
  say(problem);
  std::cerr << "usage: ulmclock-headless --date MM-DD-YYYY --keys FILE|- --out DIR [--png]"
               " [--real-sky]\n"
               "                         [--max-polls N] [--max-snapshots N]"
               " [--now | --now=YYYY-MM-DDTHH:MMZ]\n"
            << "       ulmclock-headless --keys FILE|- --list-keys\n"
            << "       ulmclock-headless --help   (the key-script format and exit statuses)\n";
  return kUsageError;
}

// The ending of the picture with the real sky's hands beside a snapshot's
// own: 0001-real.png beside 0001.png.
constexpr char kRealEnding[] = "-real.png";

// Whether `name` is one this tool gives its snapshots: at least four digits,
// then ".txt", ".png" or "-real.png".
bool is_snapshot_name(const std::string& name) {
  const size_t end = name.find_first_not_of("0123456789");
  if (end == std::string::npos || end < 4) return false;
  const std::string ending = name.substr(end);
  return ending == ".txt" || ending == ".png" || ending == kRealEnding;
}

// Whether `name` is the temporary file of a snapshot that a run ended
// while writing left behind (write_whole_file's ".0001.txt.Ab3xYz").
bool is_snapshot_temporary(const std::string& name) {
  constexpr size_t kRandom = 6;  // mkstemp's XXXXXX
  if (name.size() < 2 + kRandom || name[0] != '.' || name[name.size() - kRandom - 1] != '.') {
    return false;
  }
  for (size_t i = name.size() - kRandom; i < name.size(); ++i) {
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return false;
  }
  return is_snapshot_name(name.substr(1, name.size() - kRandom - 2));
}

// Removes the snapshots an earlier run left in `dir` (and the temporary
// file of one it was writing when it ended), so that the folder never
// mixes two runs; every other file stays. False when one cannot go.
bool remove_old_snapshots(const std::filesystem::path& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> old;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory(ec) && (is_snapshot_name(name) || is_snapshot_temporary(name))) {
      old.push_back(entry.path());
    }
  }
  if (ec) return false;
  for (const auto& path : old) {
    if (!std::filesystem::remove(path, ec)) return false;
  }
  return true;
}

std::string snapshot_name(const std::filesystem::path& dir, uint64_t number, const char* ending) {
  char name[32];
  std::snprintf(name, sizeof name, "%04llu%s", static_cast<unsigned long long>(number), ending);
  return (dir / name).string();
}

// The UT of --now=YYYY-MM-DDTHH:MMZ in milliseconds since 1970, for a date of
// the calendar and a time of day; nothing for any other text.
std::optional<int64_t> parse_now(std::string_view text) {
  const auto digits = [&](size_t first, size_t count) -> std::optional<int> {
    int value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + first, text.data() + first + count, value);
    if (error != std::errc() || end != text.data() + first + count) return std::nullopt;
    return value;
  };
  if (text.size() != 17 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != 'Z') {
    return std::nullopt;
  }
  const std::optional<int> year = digits(0, 4), month = digits(5, 2), day = digits(8, 2),
                           hour = digits(11, 2), minute = digits(14, 2);
  if (!year || !month || !day || !hour || !minute || *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  const std::string date = std::string(text.substr(5, 2)) + "-" + std::string(text.substr(8, 2)) +
                           "-" + std::string(text.substr(0, 4));
  if (!ulm::is_local_date_text(date)) return std::nullopt;
  const int64_t days = ulm::days_from_civil({*year, *month, *day});
  return ((days * 24 + *hour) * 60 + *minute) * 60'000;
}

// --list-keys: the script's lines as the program types them, one a line:
// the key polls of {after N} (or "-" for a line typed at a wait for input),
// then each key as the script writes it ("x", "{BS}"), separated by tabs;
// the Enter that ends every line is left out.
void list_script_keys(const std::vector<ulm::ScriptLine>& script) {
  for (const ulm::ScriptLine& line : script) {
    if (line.wait_seconds) {
      std::cout << "wait " << *line.wait_seconds << '\n';
      continue;
    }
    std::string row = line.after ? std::to_string(*line.after) : "-";
    for (const ulm::Key key : line.keys) {
      if (const std::optional<std::string> text = ulm::script_key_text(key)) row += '\t' + *text;
    }
    std::cout << row << '\n';
  }
}

// The program proper: its exit status before standard output is closed.
int run(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::cout << ulm::headless_help();
      return 0;
    }
  }
  std::string date, keys_path, out_dir;
  bool png = false;
  bool real_sky = false;
  bool list_keys = false;
  uint64_t max_polls = ulm::kDefaultMaxPolls;
  uint64_t max_snapshots = ulm::kDefaultMaxSnapshots;
  std::optional<int64_t> now_ms;
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--version") {
      std::cout << "ulmclock-headless " ULM_VERSION "\n";
      return 0;
    }
    if (arg == "--png") {
      png = true;
    } else if (arg == "--real-sky") {
      real_sky = true;
    } else if (arg == "--now") {
      // The machine's system clock, as the run starts.
      now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    } else if (arg.rfind("--now=", 0) == 0) {
      now_ms = parse_now(std::string_view(arg).substr(6));
      if (!now_ms) {
        return usage("--now= needs a UT time YYYY-MM-DDTHH:MMZ of the calendar, not '" +
                     arg.substr(6) + "'");
      }
    } else if (arg == "--list-keys") {
      list_keys = true;
    } else if ((arg == "--date" || arg == "--keys" || arg == "--out" || arg == "--max-polls" ||
                arg == "--max-snapshots") &&
               !has_value) {
      return usage(arg + " needs a value");
    } else if (arg == "--date") {
      date = argv[++i];
    } else if (arg == "--keys") {
      keys_path = argv[++i];
    } else if (arg == "--out") {
      out_dir = argv[++i];
    } else if (arg == "--max-polls" || arg == "--max-snapshots") {
      const std::string value = argv[++i];
      uint64_t& bound = arg == "--max-polls" ? max_polls : max_snapshots;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bound);
      if (error != std::errc() || end != value.data() + value.size()) {
        std::string problem = arg;
        problem += " needs a whole number, not '";
        problem += value;
        return usage(problem + "'");
      }
    } else {
      return usage("unknown option '" + arg + "'");
    }
    // Each option says one thing once: a second one would silently win
    // (--now and --now=TIME are one option).
    const std::string option = arg.substr(0, arg.find('='));
    if (!given.insert(option).second) return usage(option + " is given twice");
  }
  if (list_keys && keys_path.empty()) return usage("--list-keys needs --keys");
  if (!list_keys && (date.empty() || keys_path.empty() || out_dir.empty())) {
    return usage("--date, --keys and --out are required");
  }
  if (!list_keys && !ulm::is_local_date_text(date)) {
    const std::string what = "--date must be a date MM-DD-YYYY of the calendar";
    return usage(what + " (month 01-12, a day the month has), not '" + date + "'");
  }

  // Read with the script's bound (a folder, /dev/zero or a file of
  // gigabytes is refused before it fills the memory).
  std::string script_text;
  if (const std::optional<std::string> error =
          keys_path == "-"
              ? ulm::read_bounded(STDIN_FILENO, "standard input", ulm::kMaxScriptBytes, script_text)
              : ulm::read_bounded_file(keys_path, "'" + keys_path + "'", ulm::kMaxScriptBytes,
                                       script_text)) {
    return usage("key script: " + *error);
  }
  auto parsed = ulm::parse_script(script_text);
  if (auto* error = std::get_if<std::string>(&parsed)) return usage(*error);
  if (list_keys) {
    list_script_keys(std::get<std::vector<ulm::ScriptLine>>(parsed));
    return 0;
  }

  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (ec || !std::filesystem::is_directory(out_dir)) {
    return usage("cannot create output folder '" + out_dir + "'");
  }
  if (!remove_old_snapshots(out_dir)) {
    say("cannot remove the snapshots of an earlier run from '" + out_dir + "'");
    return kWriteError;
  }

  // Each snapshot is written whole (a temporary file renamed), so a file of
  // the folder is never a cut one. After the first that cannot be written
  // (a full disk) no other is tried: the run goes on to its end, and the
  // message names that file and why.
  std::optional<std::string> write_error;
  // The layered picture is drawn into a screen of its own, never into the
  // one the snapshots show.
  auto layered = real_sky ? std::make_unique<ulm::Screen>() : nullptr;
  // The moment the clock shows, as the port tells it before each snapshot.
  std::optional<double> shown;
  const ulm::ToldSink told = [&](const ulm::Told& t) {
    shown = t.where.moment ? std::optional<double>(t.where.moment->julian_day) : std::nullopt;
  };
  const ulm::SnapshotSink sink = [&](const ulm::Screen& screen, uint64_t number) {
    if (write_error) return;
    write_error = ulm::write_whole_file(snapshot_name(out_dir, number, ".txt"),
                                        ulm::screen_text(screen), false);
    if (!write_error && png) {
      write_error = ulm::write_whole_file(snapshot_name(out_dir, number, ".png"),
                                          ulm::png_bytes(screen), false);
    }
    if (!write_error && layered && shown) {
      ulm::draw_real_sky_picture(screen, ulm::real_hands(*shown), *layered);
      write_error = ulm::write_whole_file(snapshot_name(out_dir, number, kRealEnding),
                                          ulm::png_bytes(*layered), false);
    }
  };
  const ulm::HeadlessResult result =
      ulm::run_headless(date, std::move(std::get<std::vector<ulm::ScriptLine>>(parsed)), max_polls,
                        sink, {}, now_ms, max_snapshots, layered ? told : ulm::ToldSink{});
  std::cout << "snapshots: " << result.snapshots << ", key polls: " << result.polls << "\n";
  if (result.status == 3) {
    const bool polls = result.polls >= max_polls;
    say(std::string("stopped at the bound of ") + (polls ? "--max-polls " : "--max-snapshots ") +
        std::to_string(polls ? max_polls : max_snapshots) + " before the key script ended");
  }
  if (write_error) {
    say(*write_error);
    return kWriteError;
  }
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  ulm::StandardOutput out;
  const int status = run(argc, argv);
  return out.finish("ulmclock-headless", status, kWriteError);
}
