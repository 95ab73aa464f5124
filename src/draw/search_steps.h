// The search's steps, drawn one after another on the same screen.
//
// Every step shows the very picture draw_picture (draw/clock.h) draws for a
// search step (pixels, text cells, cursor, text colour and last point), but
// most of it is the same at every step: the dial's face, with the header's
// credit line. The face is drawn once, on a surface of its own, and kept; a
// step then only undoes what the step before it drew over the face (its
// hands, its dragon hand, its texts) and draws its own.
//
// The hands lie under the face, so the moon hand is drawn on a blank scratch
// surface of its own (where its disc fills exactly as on a cleared screen)
// and laid in under the face's pixels, over the sun hand's. The sun hand
// comes back to the same pixels every 48 steps: what it sets where the face
// leaves the screen free is kept for each place and set straight onto the
// screen. The header, the dragon hand and the label are drawn on the screen
// itself, in the order draw_clock draws them; where the header's text cells
// meet the face, the face is laid over them again. The dragon hand's thin
// lines cross most rows of the dial: their pixels, like the sun hand's, are
// put back one by one, not row by row.
//
// The screen must hold the picture of the previous step: after anything else
// has drawn on it (a prompt and its answer's line break), call
// screen_changed() and the next step draws the whole picture afresh.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "astro/eclipse.h"
#include "draw/clock.h"
#include "screen/screen.h"

namespace ulm {

// Columns of each pixel row that a step may have drawn on: one span per row,
// at least what was drawn, perhaps more.
class RowSpans {
 public:
  RowSpans() { clear(); }
  void clear();
  // Every row whole.
  void fill();
  // Columns x0..x1 of rows y0..y1, clipped to the surface.
  void add_rect(int x0, int y0, int x1, int y1);
  // The pixels a line between these end points can take.
  void add_line(PointF a, PointF b);
  // The pixels a ring (and its fill) around this centre can take.
  void add_disc(PointF centre, double radius);
  // Columns x0..x1 of row y (both on the surface).
  void widen(int y, int x0, int x1) {
    lo_[y] = static_cast<int16_t>(std::min<int>(lo_[y], x0));
    hi_[y] = static_cast<int16_t>(std::max<int>(hi_[y], x1));
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
  }

  // Rows top() to bottom() hold every span (none when top() > bottom()).
  int top() const { return top_; }
  int bottom() const { return bottom_; }
  bool empty_row(int y) const { return lo_[y] > hi_[y]; }
  int lo(int y) const { return lo_[y]; }
  int hi(int y) const { return hi_[y]; }

 private:
  std::array<int16_t, kHeight> lo_;
  std::array<int16_t, kHeight> hi_;
  int top_ = kHeight;
  int bottom_ = -1;
};

class SearchSteps {
 public:
  SearchSteps();
  ~SearchSteps();
  SearchSteps(const SearchSteps&) = delete;
  SearchSteps& operator=(const SearchSteps&) = delete;

  // Draws the search step's picture with its eclipse label on `s`, exactly
  // as draw_picture(s, picture, label, Display::SearchStep) does.
  void show(Screen& s, const ClockPicture& picture, EclipseKind label);
  // Something else drew on the screen since the last step.
  void screen_changed() { known_ = false; }

 private:
  struct Face;
  struct Dragon;
  struct SunHand;
  struct MoonLine;
  // The cheap step; false (having drawn nothing that counts) when this step
  // has to be drawn in full.
  bool show_changes(Screen& s, const ClockPicture& picture, EclipseKind label);
  // The parts of a cheap step, in the order it takes them. Each is a
  // function of its own (never inlined): a browser compiles the page's
  // WebAssembly for speed a function at a time, once it has run a while,
  // and a single large one takes it far longer, while the search runs the
  // quickly compiled code.
  //
  // Puts the face's pixels and cells back wherever the last step drew.
  [[gnu::noinline]] void restore_face(Screen& s);
  // The moon hand at `angle`, laid in over the sun hand.
  [[gnu::noinline]] void draw_moon(Screen& s, double angle);
  // The picture's date and time over the hands, covered by the face; false
  // when they do not fit their lines.
  [[gnu::noinline]] bool print_header(Screen& s, const ClockPicture& picture);

  // The face never changes: it is drawn once, for every search.
  static const Face& the_face();

  const Face& face_;
  std::unique_ptr<Dragon> dragon_;
  std::unique_ptr<SunHand> sun_;
  std::unique_ptr<MoonLine> moon_;
  std::unique_ptr<Screen> hands_;  // blank except while a step draws its hands
  RowSpans drawn_;                 // where the screen differs from the bare face
  bool known_ = false;             // the screen holds the last step's picture
};

}  // namespace ulm
