#include "front/sdl/window_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ulm {

Placement picture_placement(Size out) {
  const int factor = std::min(out.w / kWidth, out.h / kHeight);
  Placement p;
  if (factor >= 1) {
    p.dst.w = kWidth * factor;
    p.dst.h = kHeight * factor;
  } else {
    // 4:3 in units of 4 x 3 pixels.
    const int unit = std::max(0, std::min(out.w / 4, out.h / 3));
    p.dst.w = 4 * unit;
    p.dst.h = 3 * unit;
    p.smooth = true;
  }
  p.dst.x = (out.w - p.dst.w) / 2;
  p.dst.y = (out.h - p.dst.h) / 2;
  return p;
}

namespace {

constexpr double kPlainDpi = 96;

// A dpi's scale: dense from 1.5 x 96 on, by a whole factor.
double dpi_scale(double dpi) {
  return dpi >= 1.5 * kPlainDpi ? std::floor(dpi / kPlainDpi + 0.5) : 1;
}

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

double desktop_scale(const ScaleHints& hints) {
  if (hints.user > 0) return hints.user;
  if (hints.compositor > 0) return hints.compositor;
  if (hints.gdk_scale > 0) return hints.gdk_scale;
  if (hints.xft_dpi > 0) return dpi_scale(hints.xft_dpi);
  if (hints.display_dpi > 0) return dpi_scale(hints.display_dpi);
  return 1;
}

std::optional<int> parse_scale(std::string_view text) {
  text = trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMaxScale) return std::nullopt;
  return value;
}

double xft_dpi(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi";
  double dpi = 0;
  while (!resources.empty()) {
    const size_t end = std::min(resources.find('\n'), resources.size());
    const std::string_view line = resources.substr(0, end);
    resources.remove_prefix(std::min(end + 1, resources.size()));
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != kName) continue;
    const std::string value(trimmed(line.substr(colon + 1)));
    char* rest = nullptr;
    const double d = std::strtod(value.c_str(), &rest);
    // The last entry counts, as in the resource database.
    dpi = !value.empty() && *rest == '\0' && d > 0 && std::isfinite(d) ? d : 0;
  }
  return dpi;
}

Size initial_window_size(Size usable, double pixels_per_unit, double desktop) {
  const double density = pixels_per_unit > 0 ? pixels_per_unit : 1;
  const double scale = desktop > 0 ? desktop : 1;
  // The room in device pixels.
  const double room_w = usable.w * kInitialShare * density;
  const double room_h = usable.h * kInitialShare * density;
  const auto multiples = [&](double step) {
    return std::min(std::floor(room_w / (kWidth * step)), std::floor(room_h / (kHeight * step)));
  };
  // Whole logical multiples; in device pixels the factor has to be whole
  // too, which a scale of 1.5 rounds up where there is room.
  double factor = scale * multiples(scale);
  const double most = multiples(1);
  factor = std::ceil(factor) <= most ? std::ceil(factor) : std::floor(factor);
  if (factor < 1) factor = most;
  double w = 0;
  double h = 0;
  if (factor >= 1) {
    // Rounded up: a window unit of 1.5 pixels must not leave the picture a
    // pixel short of its factor.
    w = std::ceil(kWidth * factor / density);
    h = std::ceil(kHeight * factor / density);
  } else {
    const double unit = std::floor(std::min(room_w / 4, room_h / 3));
    w = 4 * unit / density;
    h = 3 * unit / density;
  }
  return Size{std::max(kMinWindowSize.w, static_cast<int>(std::lround(w))),
              std::max(kMinWindowSize.h, static_cast<int>(std::lround(h)))};
}

}  // namespace ulm
