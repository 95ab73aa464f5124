#include "draw/search_steps.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "astro/narrow.h"
#include "draw/colour.h"
#include "draw/dial.h"
#include "draw/hands.h"

namespace ulm {

namespace {

// The first pixel row of a text row.
constexpr int pixel_row(int text_row) {
  return (text_row - 1) * kCellH;
}

// A value no palette index has: the pixels of the face's surface that the
// face leaves alone keep it.
constexpr uint8_t kUntouched = 0x80;
// A character the header never prints: its cells that still hold it after
// the header are the ones it left alone.
constexpr uint8_t kUnprinted = 0;

// Lines are drawn between end points rounded to whole pixels; each pixel of
// the line lies within a pixel of the straight line between those, so this
// much room on either side of it is ample.
constexpr int kSlack = 2;

// The dial's centre, where the hands start.
constexpr PointF kCentre{kDialCentreX, kDialCentreY};

// Sixteen pixels at a time (one vector register on the machines the clock
// runs on; the compiler splits it where there is none).
using Pixels16 = uint8_t __attribute__((vector_size(16)));
static_assert(kWidth % 16 == 0, "a row is whole vectors");

// Sixteen pixels from and to any place (memcpy, which compiles to one
// unaligned load or store).
Pixels16 load16(const uint8_t* p) {
  Pixels16 v;
  std::memcpy(&v, p, 16);
  return v;
}
void store16(uint8_t* p, Pixels16 v) {
  std::memcpy(p, &v, 16);
}

// out[i] = f(out[i], a[i], b[i]) for n bytes; the bytes are independent of
// each other in every f used here.
template <typename F>
void combine(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, F f) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) store16(out + i, f(load16(out + i), load16(a + i), load16(b + i)));
  for (; i < n; ++i) out[i] = static_cast<uint8_t>(f(out[i], a[i], b[i]));
}

// Lays a hand in under the face over n pixels, a multiple of 16: where the
// face leaves the screen free, the hand's pixels go over what is there. The
// hand's surface is blanked there again.
void lay_in(uint8_t* screen, uint8_t* hands, const uint8_t* open, size_t n) {
  const Pixels16 blank{};
  for (size_t i = 0; i < n; i += 16) {
    const Pixels16 hand = load16(hands + i);
    const auto shows = reinterpret_cast<Pixels16>(hand != blank) & load16(open + i);
    store16(screen + i, (load16(screen + i) & ~shows) | (hand & shows));
    store16(hands + i, blank);
  }
}

}  // namespace

// ---- RowSpans -------------------------------------------------------------

void RowSpans::clear() {
  lo_.fill(kWidth);
  hi_.fill(-1);
  top_ = kHeight;
  bottom_ = -1;
}

void RowSpans::fill() {
  lo_.fill(0);
  hi_.fill(kWidth - 1);
  top_ = 0;
  bottom_ = kHeight - 1;
}

void RowSpans::add_rect(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kWidth - 1);
  if (x0 > x1) return;
  for (int y = std::max(y0, 0); y <= std::min(y1, kHeight - 1); ++y) widen(y, x0, x1);
}

void RowSpans::add_line(PointF a, PointF b) {
  const int64_t ax = round_half_even(a.x);
  const int64_t ay = round_half_even(a.y);
  const int64_t bx = round_half_even(b.x);
  const int64_t by = round_half_even(b.y);
  // Far off the surface the fixed-point course below could overflow: such a
  // line is taken as crossing every row of its columns.
  constexpr int64_t kFar = 1 << 20;
  if (std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by)}) > kFar) {
    add_rect(static_cast<int>(std::max<int64_t>(std::min(ax, bx), -kSlack) - kSlack), 0,
             static_cast<int>(std::min<int64_t>(std::max(ax, bx), kWidth + kSlack) + kSlack),
             kHeight - 1);
    return;
  }
  const int left = std::max(static_cast<int>(std::min(ax, bx)) - kSlack, 0);
  const int right = std::min(static_cast<int>(std::max(ax, bx)) + kSlack, kWidth - 1);
  if (left > right) return;
  const int top = static_cast<int>(std::min(ay, by));
  const int bottom = static_cast<int>(std::max(ay, by));
  const int y0 = std::max(top - kSlack, 0);
  const int y1 = std::min(bottom + kSlack, kHeight - 1);
  if (ay == by) {
    for (int y = y0; y <= y1; ++y) widen(y, left, right);
    return;
  }
  // The straight course between the rounded ends, in 1/65536 pixel, from
  // the top end down, and how far the line runs sideways over one row.
  const int64_t dx = (ay < by ? bx - ax : ax - bx);
  const int64_t dy = bottom - top;
  const int64_t top_x = ay < by ? ax : bx;
  const int64_t per_row = dx * 65536 / dy;
  const int reach = static_cast<int>(std::abs(dx) / dy) + kSlack + 1;
  int64_t course = top_x * 65536 + per_row * (std::max(y0, top) - top);
  for (int y = y0; y <= y1; ++y) {
    const int x = static_cast<int>(course >> 16);
    widen(y, std::max(x - reach, left), std::min(x + reach, right));
    if (y >= top && y < bottom) course += per_row;
  }
}

void RowSpans::add_disc(PointF centre, double radius) {
  const double reach = radius + kSlack;
  add_rect(static_cast<int>(std::floor(centre.x - reach)),
           static_cast<int>(std::floor(centre.y - reach)),
           static_cast<int>(std::ceil(centre.x + reach)),
           static_cast<int>(std::ceil(centre.y + reach)));
}

// ---- The face ---------------------------------------------------------------

// The dial's face (with the header's credit line) as drawn on a cleared
// screen, and which of its pixels and cells it draws: those cover whatever
// lies beneath them.
struct SearchSteps::Face {
  std::array<uint8_t, kWidth * kHeight> pixels{};  // 0 where the face leaves the screen
  std::array<uint8_t, kWidth * kHeight> open{};    // 0xFF where it does, 0 where it draws
  std::array<uint8_t, kCols * kRows> cells{};      // ' ' where it prints nothing
  std::array<bool, kCols * kRows> printed{};       // the cells it prints
  int row = 1;
  int col = 1;
  uint8_t colour = 0;
  PointF last{};

  Face() {
    // Drawn on a surface that no drawing could have left as it is, so that
    // every pixel and cell the face sets shows, whatever value it sets.
    auto s = std::make_unique<Screen>();
    s->pixels.fill(kUntouched);
    s->cells.fill(0);
    // The header's credit line never changes, and the face is drawn over
    // it as over the rest of the header: it is part of the face.
    draw_dial_credit(*s, kDialColour);
    draw_dial_face(*s, kDialColour);
    for (size_t i = 0; i < pixels.size(); ++i) {
      const bool drawn = s->pixels[i] != kUntouched;
      pixels[i] = drawn ? s->pixels[i] : 0;
      open[i] = drawn ? 0 : 0xFF;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      printed[i] = s->cells[i] != 0;
      cells[i] = printed[i] ? s->cells[i] : ' ';
    }
    row = s->row;
    col = s->col;
    colour = s->colour;
    last = s->last;
  }

  // The face over `n` pixels of `s` from `at` on.
  void cover(Screen& s, size_t at, size_t n) const {
    combine(s.pixels.data() + at, open.data() + at, pixels.data() + at, n,
            [](auto screen, auto free, auto face) { return (screen & free) | face; });
  }
};

// ---- The dragon hand ----------------------------------------------------------

// The dragon hand's pixels, kept while they are on the screen: they are put
// back to the face one by one, which costs far less than the rows they cross.
struct SearchSteps::Dragon {
  // The surface offsets of its pixels, `count` of them.
  std::array<uint32_t, 4 * kMaxLinePixels> pixels{};
  size_t count = 0;

  // Draws the hand for `angle` as draw_dragon_hand does.
  [[gnu::noinline]] void draw(Screen& s, double angle, int colour) {
    const std::array<Segment, 4> lines = dragon_lines(angle);
    count = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      count += draw_line_pixels(s, lines[i].from.x, lines[i].from.y, lines[i].to.x, lines[i].to.y,
                                colour, kDragonPatterns[i], pixels.data() + count);
    }
  }

  // Puts the face back where the hand was.
  void undraw(Screen& s, const Face& face) {
    for (size_t i = 0; i < count; ++i) s.pixels[pixels[i]] = face.pixels[pixels[i]];
    count = 0;
  }
};

// ---- The sun hand -------------------------------------------------------------

// The sun hand goes round once a day: at half-hour steps it comes back to
// nearly the same angle every 48 steps. What it draws depends on nothing but
// a few whole pixels: the line's end, and the disc's centre rounded as the
// ring and as the fill's seed round it. What it draws at each such place is
// kept, so that it is drawn once and afterwards only set again.
struct SearchSteps::SunHand {
  using Pixels = std::vector<uint32_t>;  // offsets on the surface
  // Places kept at most; beyond, all are forgotten (a search whose steps
  // drift off the half hour meets new places all the time).
  static constexpr size_t kKept = 192;
  // For each place, the pixels the hand sets where the face leaves the
  // screen free (the others the face covers).
  std::unordered_map<uint64_t, Pixels> kept;
  Pixels fresh;                   // those of a place too far out to be kept
  const Pixels* shown = nullptr;  // those on the screen now

  // Sets the sun hand at `angle` on `s`, which holds the bare face, as
  // draw_sun_hand draws it on a cleared screen with the face over it.
  // `hands` is a blank surface to draw on, blank again afterwards.
  [[gnu::noinline]] void draw(Screen& s, Screen& hands, const Face& face, float angle) {
    const PointF end = sun_point(angle, kSunLength);
    const PointF tip = sun_point(angle, kSunTip);
    const std::array<int, 6> place = {round_half_even(end.x), round_half_even(end.y),
                                      round_half_away(tip.x), round_half_away(tip.y),
                                      round_half_even(tip.x), round_half_even(tip.y)};
    uint64_t key = 0;
    bool keyed = true;
    for (const int v : place) {
      keyed = keyed && v >= 0 && v < 1024;
      key = key << 10 | static_cast<uint64_t>(v & 1023);
    }
    if (!keyed) {
      fresh = first_drawing(hands, face, angle);
      shown = &fresh;
    } else if (const auto found = kept.find(key); found != kept.end()) {
      shown = &found->second;
    } else {
      if (kept.size() >= kKept) kept.clear();
      shown = &kept.emplace(key, first_drawing(hands, face, angle)).first->second;
    }
    const auto colour = static_cast<uint8_t>(palette_index(kSunColour));
    for (const uint32_t at : *shown) s.pixels[at] = colour;
  }

  // Takes it off the screen: the face leaves those pixels blank.
  void undraw(Screen& s) {
    if (shown == nullptr) return;
    for (const uint32_t at : *shown) s.pixels[at] = 0;
    shown = nullptr;
  }

  // Draws it on `hands` and takes it off again, keeping where it showed.
  static Pixels first_drawing(Screen& hands, const Face& face, float angle) {
    draw_sun_hand(hands, angle, kSunColour);
    RowSpans reach;
    reach.add_line(kCentre, sun_point(angle, kSunLength));
    reach.add_disc(sun_point(angle, kSunTip), kSunTipRadius);
    Pixels pixels;
    for (int y = 0; y < kHeight; ++y) {
      if (reach.empty_row(y)) continue;
      for (int x = reach.lo(y); x <= reach.hi(y); ++x) {
        const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
        if (hands.pixels[at] == 0) continue;
        hands.pixels[at] = 0;
        if (face.open[at] != 0) pixels.push_back(static_cast<uint32_t>(at));
      }
    }
    return pixels;
  }
};

// ---- The moon hand ------------------------------------------------------------

// The pixels of the moon hand's line that are on the screen: those it sets
// where the face leaves the screen free.
struct SearchSteps::MoonLine {
  std::array<uint32_t, kMaxLinePixels> pixels{};
  size_t count = 0;

  // Takes them off the screen: the face leaves those pixels blank.
  void undraw(Screen& s) {
    for (size_t i = 0; i < count; ++i) s.pixels[pixels[i]] = 0;
    count = 0;
  }
};

// ---- SearchSteps ----------------------------------------------------------------

const SearchSteps::Face& SearchSteps::the_face() {
  static const Face face;
  return face;
}

SearchSteps::SearchSteps()
    : face_(the_face()),
      dragon_(std::make_unique<Dragon>()),
      sun_(std::make_unique<SunHand>()),
      moon_(std::make_unique<MoonLine>()),
      hands_(std::make_unique<Screen>()) {}

SearchSteps::~SearchSteps() = default;

void SearchSteps::show(Screen& s, const ClockPicture& picture, EclipseKind label) {
  if (known_ && show_changes(s, picture, label)) return;
  draw_picture(s, picture, label, Display::SearchStep);
  // Nothing is known about where the picture differs from the face.
  drawn_.fill();
  known_ = true;
}

void SearchSteps::restore_face(Screen& s) {
  dragon_->undraw(s, face_);
  sun_->undraw(s);
  moon_->undraw(s);
  for (int y = drawn_.top(); y <= drawn_.bottom(); ++y) {
    if (drawn_.empty_row(y)) continue;
    // Whole vectors: the pixels around the span already are the face's.
    // (Copied here rather than by memcpy, which in WebAssembly is a call
    // out of the compiled code for every row.)
    const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(drawn_.lo(y) & ~15);
    const size_t end = static_cast<size_t>(y) * kWidth + static_cast<size_t>(drawn_.hi(y) | 15);
    for (size_t i = at; i < end; i += 16)
      store16(s.pixels.data() + i, load16(face_.pixels.data() + i));
  }
  s.cells = face_.cells;
}

void SearchSteps::draw_moon(Screen& s, double angle) {
  // (Its line is undone at the next step as it was drawn, before anything
  // else.)
  Screen& hands = *hands_;
  MoonLine& moon = *moon_;
  const size_t line = draw_moon_hand_pixels(hands, angle, kMoonColour, moon.pixels.data());
  // Its line pixel by pixel (the surface blank there again); those kept are
  // the ones put on the screen. The ring and the fill keep the line's colour.
  const auto moon_colour = static_cast<uint8_t>(palette_index(kMoonColour));
  for (size_t i = 0; i < line; ++i) {
    const uint32_t at = moon.pixels[i];
    hands.pixels[at] = 0;
    if (face_.open[at] != 0) {
      s.pixels[at] = moon_colour;
      moon.pixels[moon.count++] = at;
    }
  }
  // Its disc row by row.
  drawn_.add_disc(hand_point(angle, kMoonTip), kMoonTipRadius);
  for (int y = drawn_.top(); y <= drawn_.bottom(); ++y) {
    if (drawn_.empty_row(y)) continue;
    // Whole vectors: outside its hands the scratch surface is blank, which
    // leaves the screen as it is.
    const int lo = drawn_.lo(y) & ~15;
    const int hi = drawn_.hi(y) | 15;
    const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(lo);
    const size_t n = static_cast<size_t>(hi - lo) + 1;
    lay_in(s.pixels.data() + at, hands.pixels.data() + at, face_.open.data() + at, n);
  }
}

bool SearchSteps::print_header(Screen& s, const ClockPicture& picture) {
  // The face covers what the header prints where the two meet. Its cells
  // start out marked, so that those it prints show. (The credit line, above
  // the date, is part of the face.)
  const size_t header_cells = static_cast<size_t>(kDateRow - 1) * kCols;
  const size_t header_cells_end = static_cast<size_t>(kTimeRow) * kCols;
  std::fill(s.cells.begin() + header_cells, s.cells.begin() + header_cells_end, kUnprinted);
  draw_dial_moment(s, picture.day, picture.month, picture.year, picture.day_fraction, kDialColour);
  if (s.row != kStepLabelRow || s.col != 1) return false;
  for (int row = kDateRow; row <= kTimeRow; ++row) {
    const size_t first = static_cast<size_t>(row - 1) * kCols;
    int end_col = 0;  // the last column the header printed on this row
    for (int col = 1; col <= kCols; ++col) {
      const size_t i = first + static_cast<size_t>(col - 1);
      const bool printed = s.cells[i] != kUnprinted;
      if (printed) end_col = col;
      if (!printed || face_.printed[i]) s.cells[i] = face_.cells[i];
    }
    if (end_col == 0) continue;
    for (int y = pixel_row(row); y < pixel_row(row + 1); ++y) {
      const int x1 = end_col * kCellW - 1;
      face_.cover(s, static_cast<size_t>(y) * kWidth, static_cast<size_t>(x1) + 1);
      drawn_.widen(y, 0, x1);
    }
  }
  s.row = face_.row;
  s.col = face_.col;
  s.colour = face_.colour;
  s.last = face_.last;
  return true;
}

bool SearchSteps::show_changes(Screen& s, const ClockPicture& picture, EclipseKind label) {
  // Values that are no finite number (a moment that is none has no time of
  // day either) have no hands to draw: the full drawing deals with them.
  if (!std::isfinite(picture.day_fraction) || !std::isfinite(picture.sun_angle) ||
      !std::isfinite(picture.moon_angle) || !std::isfinite(picture.dragon_angle)) {
    return false;
  }

  // The screen becomes the bare face: the last step's drawing is undone.
  restore_face(s);
  drawn_.clear();

  // The sun hand where the face leaves the screen free; the moon hand on its
  // own blank surface, as on a cleared screen (its disc fills the same with
  // the sun hand under it or not), then laid in over the sun hand where the
  // face leaves the screen free. The surface is blank again afterwards.
  sun_->draw(s, *hands_, face_, narrow_to_float(picture.sun_angle));
  draw_moon(s, picture.moon_angle);

  // The header's date and time, printed over the hands. A value too wide for
  // its line would wrap it: such a step is drawn in full.
  if (!print_header(s, picture)) {
    drawn_.fill();
    return false;
  }

  // The dragon hand over everything, and the label over that.
  dragon_->draw(s, picture.dragon_angle, palette_index(kDragonColour));
  const int label_row = s.row;
  print_eclipse_label(s, label);
  drawn_.add_rect(0, pixel_row(label_row), kWidth - 1, pixel_row(s.row) - 1);
  return true;
}

}  // namespace ulm
