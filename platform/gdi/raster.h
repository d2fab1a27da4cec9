// The rasteriser: every shape becomes a set of horizontal pixel runs (spans) in device
// coordinates, which are merged so that each pixel of one shape is touched exactly once
// and then painted with a colour and a mix mode. Nothing is anti-aliased, so a shape drawn
// twice with R2_XORPEN restores the picture.
//
// Pixel rules (as the original screen draws them):
//   - a pixel (x, y) is the unit square [x, x+1) x [y, y+1); its centre is (x+0.5, y+0.5);
//   - filled polygons cover the pixels whose centres lie inside, left and top edges
//     included, right and bottom edges excluded (so a rectangle's fill ends one short);
//   - one-pixel lines step from pixel to pixel and leave out their last pixel;
//   - wider lines are the band of their width around the centre line with round ends.
#pragma once

#include <cstdint>
#include <vector>

#include "base/dib_pixels.h"
#include "gdi/gdi_types.h"

namespace platform::gdi {

struct Span {
  int y;
  int x0;
  int x1;  // exclusive
};

class SpanSet {
 public:
  // Shapes only produce rows and columns inside the limit (normally the device clip), so
  // absurd coordinates cost nothing.
  explicit SpanSet(const RECT& limit) : limit_(limit) {}
  const RECT& Limit() const { return limit_; }
  void Reset(const RECT& limit) {
    limit_ = limit;
    spans_.clear();
  }
  void Clear() { spans_.clear(); }
  void Add(int y, int x0, int x1) {
    if (y < limit_.top || y >= limit_.bottom) return;
    if (x0 < limit_.left) x0 = limit_.left;
    if (x1 > limit_.right) x1 = limit_.right;
    if (x1 > x0) spans_.push_back(Span{y, x0, x1});
  }
  // Sorts and merges overlapping or touching runs of a row.
  void Normalize();
  const std::vector<Span>& Spans() const { return spans_; }
  bool Empty() const { return spans_.empty(); }

 private:
  RECT limit_;
  std::vector<Span> spans_;
};

// Where spans land: the pixels, whether they are monochrome, and the device clip; on the
// screen also the parts of it that are seen (when windows in front cut it) and the box
// that collects what was drawn.
struct RasterTarget {
  DibPixels pixels;
  bool mono = false;
  RECT clip{0, 0, 0, 0};
  const std::vector<RECT>* visible = nullptr;
  RECT* touched = nullptr;
};

// A COLORREF as the three bytes of the surface (blue, green, red). On a monochrome
// surface every colour becomes black or white, whichever is nearer.
struct Bgr {
  BYTE b, g, r;
};
Bgr ToBgr(COLORREF colour, bool mono);
COLORREF FromBgr(const BYTE* p);

// Whether mixing a pixel twice gives the same as once (then overlapping spans are harmless).
bool MixIsIdempotent(int rop2);
// Paints spans with the colour under the mix mode (R2_*). Spans must be normalized unless
// the mode is idempotent.
void PaintSpans(const RasterTarget& target, const SpanSet& spans, COLORREF colour, int rop2);
// A colour under a mix mode, prepared once and applied to many runs of pixels.
class Mixer {
 public:
  Mixer(Bgr colour, int rop2);
  void Run(BYTE* p, int count) const;  // `count` pixels from p (already clipped)

 private:
  enum class Kind { Nothing, Grey, Copy, Mix };
  Kind kind_ = Kind::Nothing;
  BYTE pattern_[48] = {};  // Copy: 16 pixels of the colour
  BYTE base_[24] = {};     // Mix: result = base ^ (dest & flip), 8 pixels
  BYTE flip_[24] = {};
  uint64_t baseWords_[3] = {};
  uint64_t flipWords_[3] = {};
};
// Applies the mix mode to one run of pixels (already clipped).
void MixRun(BYTE* p, int count, Bgr colour, int rop2);

// Shapes. Coordinates are device pixels.
// A dash pattern: run lengths in pixels, alternately drawn and skipped.
struct DashPattern {
  const int* runs = nullptr;  // null: a solid line
  int count = 0;
  int Period() const;
  bool On(long long position) const;
};
// One-pixel line from (x0,y0) towards (x1,y1), without the last pixel. With a dash
// pattern, the drawn pixels go to `on` and the skipped ones to `off` (when not null);
// *phase is the pattern position of the first pixel and is advanced past the line.
void AddThinLine(SpanSet& on, SpanSet* off, int x0, int y0, int x1, int y1, const DashPattern& dash, long long* phase);
// `a` less the pixels of `b`; both normalized. The result is normalized.
void Subtract(SpanSet& a, const SpanSet& b);
// Line of the given width (> 1) with round ends.
void AddWideLine(SpanSet& spans, int x0, int y0, int x1, int y1, int width);
// Round dot of the given diameter centred on pixel (x, y).
void AddDisk(SpanSet& spans, int x, int y, int diameter);
// Filled polygon; `winding` selects the non-zero rule instead of even-odd.
void AddPolygon(SpanSet& spans, const POINT* points, int count, bool winding);
// Filled ellipse touching the inside of [l, r) x [t, b).
void AddEllipse(SpanSet& spans, int l, int t, int r, int b);
// The outline of that ellipse, `width` pixels thick, centred on its edge.
void AddEllipseOutline(SpanSet& spans, int l, int t, int r, int b, int width);

}  // namespace platform::gdi
