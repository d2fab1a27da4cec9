#include "gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace platform::gdi {

void SpanSet::Normalize() {
  if (spans_.size() < 2) return;
  auto before = [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; };
  // Fills come out row by row already; only strokes need sorting.
  if (!std::is_sorted(spans_.begin(), spans_.end(), before)) std::sort(spans_.begin(), spans_.end(), before);
  size_t out = 0;
  for (size_t i = 1; i < spans_.size(); ++i) {
    Span& cur = spans_[out];
    const Span& next = spans_[i];
    if (next.y == cur.y && next.x0 <= cur.x1) {
      cur.x1 = std::max(cur.x1, next.x1);
    } else {
      spans_[++out] = next;
    }
  }
  spans_.resize(out + 1);
}

Bgr ToBgr(COLORREF colour, bool mono) {
  BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  if (mono) {
    BYTE v = (r * 30 + g * 59 + b * 11) / 100 >= 128 ? 0xFF : 0x00;
    return Bgr{v, v, v};
  }
  return Bgr{b, g, r};
}

COLORREF FromBgr(const BYTE* p) { return RGB(p[2], p[1], p[0]); }

Mixer::Mixer(Bgr colour, int rop2) {
  if (rop2 == R2_NOP || rop2 < R2_BLACK || rop2 > R2_WHITE) {
    kind_ = Kind::Nothing;
    return;
  }
  if (rop2 == R2_COPYPEN || rop2 == R2_BLACK || rop2 == R2_WHITE || rop2 == R2_NOTCOPYPEN) {
    Bgr c = colour;
    if (rop2 == R2_BLACK) c = Bgr{0, 0, 0};
    if (rop2 == R2_WHITE) c = Bgr{0xFF, 0xFF, 0xFF};
    if (rop2 == R2_NOTCOPYPEN) c = Bgr{static_cast<BYTE>(~c.b), static_cast<BYTE>(~c.g), static_cast<BYTE>(~c.r)};
    kind_ = (c.b == c.g && c.g == c.r) ? Kind::Grey : Kind::Copy;
    for (int i = 0; i < 16; ++i) {
      pattern_[3 * i] = c.b;
      pattern_[3 * i + 1] = c.g;
      pattern_[3 * i + 2] = c.r;
    }
    return;
  }
  // The mix code less one is a truth table over (pen bit, destination bit):
  // bit 0 = (0,0), bit 1 = (0,1), bit 2 = (1,0), bit 3 = (1,1). With the pen fixed per
  // channel, each result byte is B ^ (D & (A ^ B)), A and B being what a set or a clear
  // destination bit turns into.
  kind_ = Kind::Mix;
  const int table = rop2 - 1;
  auto mask = [table](int bit) -> BYTE { return (table >> bit) & 1 ? 0xFF : 0x00; };
  const BYTE m0 = mask(0), m1 = mask(1), m2 = mask(2), m3 = mask(3);
  const BYTE pen[3] = {colour.b, colour.g, colour.r};
  for (int i = 0; i < 24; ++i) {
    const BYTE pn = pen[i % 3];
    const BYTE a = static_cast<BYTE>((pn & m3) | (~pn & m1));
    const BYTE b = static_cast<BYTE>((pn & m2) | (~pn & m0));
    base_[i] = b;
    flip_[i] = static_cast<BYTE>(a ^ b);
  }
  std::memcpy(baseWords_, base_, sizeof baseWords_);
  std::memcpy(flipWords_, flip_, sizeof flipWords_);
}

void Mixer::Run(BYTE* p, int count) const {
  if (count <= 0) return;
  switch (kind_) {
    case Kind::Nothing:
      return;
    case Kind::Grey:
      std::memset(p, pattern_[0], static_cast<size_t>(count) * 3);
      return;
    case Kind::Copy:
      // Sixteen pixels at a time from the prepared pattern.
      for (; count >= 16; count -= 16, p += sizeof pattern_) std::memcpy(p, pattern_, sizeof pattern_);
      std::memcpy(p, pattern_, static_cast<size_t>(count) * 3);
      return;
    case Kind::Mix:
      // Eight pixels (24 bytes, three 64-bit words) at a time.
      for (; count >= 8; count -= 8, p += 24) {
        uint64_t d[3];
        std::memcpy(d, p, sizeof d);
        for (int k = 0; k < 3; ++k) d[k] = baseWords_[k] ^ (d[k] & flipWords_[k]);
        std::memcpy(p, d, sizeof d);
      }
      for (int i = 0; i < count * 3; ++i) p[i] = static_cast<BYTE>(base_[i] ^ (p[i] & flip_[i]));
      return;
  }
}

void MixRun(BYTE* p, int count, Bgr colour, int rop2) { Mixer(colour, rop2).Run(p, count); }

bool MixIsIdempotent(int rop2) {
  switch (rop2) {
    case R2_BLACK:
    case R2_NOTCOPYPEN:
    case R2_MASKPEN:
    case R2_NOP:
    case R2_COPYPEN:
    case R2_MERGEPEN:
    case R2_WHITE:
      return true;
    default:
      return false;
  }
}

void PaintSpans(const RasterTarget& target, const SpanSet& spans, COLORREF colour, int rop2) {
  const Mixer mixer(ToBgr(colour, target.mono), rop2);
  const RECT& clip = target.clip;
  RECT box{clip.right, clip.bottom, clip.left, clip.top};
  for (const Span& s : spans.Spans()) {
    if (s.y < clip.top || s.y >= clip.bottom) continue;
    int x0 = std::max<int>(s.x0, clip.left);
    int x1 = std::min<int>(s.x1, clip.right);
    if (x1 <= x0) continue;
    if (target.touched) {
      box.left = std::min<LONG>(box.left, x0);
      box.right = std::max<LONG>(box.right, x1);
      box.top = std::min<LONG>(box.top, s.y);
      box.bottom = std::max<LONG>(box.bottom, s.y + 1);
    }
    if (!target.visible) {
      mixer.Run(target.pixels.Pixel(x0, s.y), x1 - x0);
      continue;
    }
    for (const RECT& part : *target.visible) {
      if (s.y < part.top || s.y >= part.bottom) continue;
      const int from = std::max<int>(x0, part.left), to = std::min<int>(x1, part.right);
      if (to > from) mixer.Run(target.pixels.Pixel(from, s.y), to - from);
    }
  }
  if (target.touched && box.right > box.left && box.bottom > box.top) {
    RECT& t = *target.touched;
    t = t.right > t.left && t.bottom > t.top
            ? RECT{std::min(t.left, box.left), std::min(t.top, box.top), std::max(t.right, box.right),
                   std::max(t.bottom, box.bottom)}
            : box;
  }
}

namespace {

// Collects single pixels of a stepped line into runs.
struct RunCollector {
  SpanSet* set = nullptr;
  int y = 0, x0 = 0, x1 = 0;
  void Put(SpanSet* target, int x, int py) {
    if (set == target && py == y && x == x1) {
      ++x1;
      return;
    }
    if (set == target && py == y && x == x0 - 1) {
      --x0;
      return;
    }
    Flush();
    set = target;
    y = py;
    x0 = x;
    x1 = x + 1;
  }
  void Flush() {
    if (set) set->Add(y, x0, x1);
    set = nullptr;
  }
};

// ceil for values well inside the int range (callers clamp to the limit first); the
// library call is measurably slow on the paint path.
inline int Ceil(double v) {
  const int i = static_cast<int>(v);
  return i + (v > i ? 1 : 0);
}

// Pixel rows whose centres lie in [yTop, yBottom), limited to the set's rows.
void RowRange(const SpanSet& set, double yTop, double yBottom, int& first, int& last) {
  first = static_cast<int>(std::ceil(std::max(yTop - 0.5, static_cast<double>(set.Limit().top) - 1.0)));
  last = static_cast<int>(std::ceil(std::min(yBottom - 0.5, static_cast<double>(set.Limit().bottom) + 1.0)));
  first = std::max<int>(first, set.Limit().top);
  last = std::min<int>(last, set.Limit().bottom);
}

// Adds the pixels whose centres lie in [xa, xb) on row y.
void AddCentres(SpanSet& set, int y, double xa, double xb) {
  const double lo = std::max(xa, static_cast<double>(set.Limit().left) - 1.0);
  const double hi = std::min(xb, static_cast<double>(set.Limit().right) + 1.0);
  if (hi <= lo) return;
  set.Add(y, Ceil(lo - 0.5), Ceil(hi - 0.5));
}

struct Edge {
  double yTop, yBottom, xTop, slope;
  int dir;
  double x;  // crossing with the current row
};

void FillPolygonD(SpanSet& set, const double* xs, const double* ys, int n, bool winding) {
  if (n < 3) return;
  thread_local std::vector<Edge> edges;
  thread_local std::vector<Edge*> active;
  edges.clear();
  active.clear();
  double yMin = ys[0], yMax = ys[0];
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    yMin = std::min(yMin, ys[i]);
    yMax = std::max(yMax, ys[i]);
    if (ys[i] == ys[j]) continue;
    if (ys[i] < ys[j]) {
      edges.push_back(Edge{ys[i], ys[j], xs[i], (xs[j] - xs[i]) / (ys[j] - ys[i]), 1, 0});
    } else {
      edges.push_back(Edge{ys[j], ys[i], xs[j], (xs[i] - xs[j]) / (ys[i] - ys[j]), -1, 0});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  int first, last;
  RowRange(set, yMin, yMax, first, last);
  size_t next = 0;
  for (int y = first; y < last; ++y) {
    const double yc = y + 0.5;
    while (next < edges.size() && edges[next].yTop <= yc) active.push_back(&edges[next++]);
    size_t keep = 0;
    for (Edge* e : active) {
      if (e->yBottom <= yc) continue;  // finished
      e->x = e->xTop + (yc - e->yTop) * e->slope;
      active[keep++] = e;
    }
    active.resize(keep);
    if (keep < 2) continue;
    // The order by x changes little from row to row, so insertion sort is nearly linear.
    for (size_t k = 1; k < keep; ++k)
      for (size_t m = k; m > 0 && active[m]->x < active[m - 1]->x; --m) std::swap(active[m], active[m - 1]);
    if (!winding) {
      for (size_t k = 0; k + 1 < keep; k += 2) AddCentres(set, y, active[k]->x, active[k + 1]->x);
    } else {
      int w = 0;
      for (size_t k = 0; k + 1 < keep; ++k) {
        w += active[k]->dir;
        if (w != 0) AddCentres(set, y, active[k]->x, active[k + 1]->x);
      }
    }
  }
}

// Pixel run of each row of the ellipse inscribed in [l, r) x [t, b), as [x0, x1).
struct EllipseRows {
  int top = 0;
  std::vector<std::pair<int, int>> rows;  // index y - top; empty when x1 <= x0
  std::pair<int, int> At(int y) const {
    if (y < top || y >= top + static_cast<int>(rows.size())) return {0, 0};
    return rows[static_cast<size_t>(y - top)];
  }
};

EllipseRows MakeEllipseRows(const SpanSet& set, int l, int t, int r, int b) {
  EllipseRows e;
  if (r <= l || b <= t) return e;
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, a = (r - l) / 2.0, bb = (b - t) / 2.0;
  // Rows just outside the limit are kept so that outlines find their neighbours.
  const int first = std::max<int>(t, set.Limit().top - 1);
  const int last = std::min<int>(b, set.Limit().bottom + 1);
  e.top = first;
  for (int y = first; y < last; ++y) {
    const double dy = (y + 0.5 - cy) / bb;
    const double q = 1.0 - dy * dy;
    if (q < 0) {
      e.rows.emplace_back(0, 0);
      continue;
    }
    const double half = a * std::sqrt(q);
    int x0 = static_cast<int>(std::ceil(cx - half - 0.5 - 1e-9));
    int x1 = static_cast<int>(std::floor(cx + half - 0.5 + 1e-9)) + 1;
    x0 = std::max(x0, l);
    x1 = std::min(x1, r);
    e.rows.emplace_back(x0, x1);
  }
  return e;
}

std::pair<int, int> Intersect(std::pair<int, int> a, std::pair<int, int> b) {
  return {std::max(a.first, b.first), std::min(a.second, b.second)};
}

// The row of the ellipse less its boundary pixels (those with a side neighbour outside).
std::pair<int, int> InteriorRow(const EllipseRows& e, int y) {
  auto row = e.At(y);
  if (row.second <= row.first) return {0, 0};
  auto in = Intersect(Intersect(e.At(y - 1), e.At(y + 1)), {row.first + 1, row.second - 1});
  if (in.second <= in.first) return {0, 0};
  return in;
}

// Adds row `outer` less `inner` (inner lies inside outer or is empty).
void AddRowDifference(SpanSet& set, int y, std::pair<int, int> outer, std::pair<int, int> inner) {
  if (outer.second <= outer.first) return;
  if (inner.second <= inner.first) {
    set.Add(y, outer.first, outer.second);
    return;
  }
  set.Add(y, outer.first, std::max(outer.first, inner.first));
  set.Add(y, std::min(outer.second, inner.second), outer.second);
}

}  // namespace

int DashPattern::Period() const {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += runs[i];
  return sum;
}

bool DashPattern::On(long long position) const {
  const int period = Period();
  if (!runs || period <= 0) return true;
  long long p = position % period;
  for (int i = 0; i < count; ++i) {
    if (p < runs[i]) return i % 2 == 0;
    p -= runs[i];
  }
  return true;
}

void Subtract(SpanSet& a, const SpanSet& b) {
  if (a.Empty() || b.Empty()) return;
  std::vector<Span> out;
  const auto& bs = b.Spans();
  size_t j = 0;
  for (const Span& s : a.Spans()) {
    while (j < bs.size() && (bs[j].y < s.y || (bs[j].y == s.y && bs[j].x1 <= s.x0))) ++j;
    int x = s.x0;
    for (size_t k = j; k < bs.size() && bs[k].y == s.y && bs[k].x0 < s.x1; ++k) {
      if (bs[k].x0 > x) out.push_back(Span{s.y, x, bs[k].x0});
      x = std::max(x, bs[k].x1);
    }
    if (x < s.x1) out.push_back(Span{s.y, x, s.x1});
  }
  a.Clear();
  for (const Span& s : out) a.Add(s.y, s.x0, s.x1);
}

void AddThinLine(SpanSet& on, SpanSet* off, int x0, int y0, int x1, int y1, const DashPattern& dash, long long* phase) {
  const long long dx = std::llabs(static_cast<long long>(x1) - x0);
  const long long dy = std::llabs(static_cast<long long>(y1) - y0);
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  if (major == 0) return;  // a line to its own start draws nothing
  // Limit the major-axis steps to those that can land inside the limit.
  const RECT& lim = on.Limit();
  long long iFirst = 0, iLast = major;  // steps [iFirst, iLast)
  {
    const long long start = xMajor ? x0 : y0;
    const long long s = xMajor ? sx : sy;
    const long long lo = xMajor ? lim.left : lim.top, hi = xMajor ? lim.right : lim.bottom;
    long long a = (lo - start) * s, b = (hi - 1 - start) * s;
    if (a > b) std::swap(a, b);
    iFirst = std::max(iFirst, a);
    iLast = std::min(iLast, b + 1);
  }
  // Minor offset of step i is (2 i minor + major) / (2 major), rounded; kept incrementally.
  long long m = iFirst < iLast ? (2 * iFirst * minor + major) / (2 * major) : 0;
  long long rem = iFirst < iLast ? (2 * iFirst * minor + major) % (2 * major) : 0;
  if (!dash.runs) {
    // Solid: one run per row for lines along x, one pixel per row for lines along y.
    long long runStart = 0, runRow = 0;
    bool open = false;
    for (long long i = iFirst; i < iLast; ++i, rem += 2 * minor) {
      if (rem >= 2 * major) {
        rem -= 2 * major;
        ++m;
      }
      const long long px = xMajor ? x0 + sx * i : x0 + sx * m;
      const long long py = xMajor ? y0 + sy * m : y0 + sy * i;
      if (!xMajor) {
        if (px >= lim.left && px < lim.right) on.Add(static_cast<int>(py), static_cast<int>(px), static_cast<int>(px) + 1);
        continue;
      }
      if (open && py == runRow) continue;
      if (open) {
        const long long prev = px - sx;
        on.Add(static_cast<int>(runRow), static_cast<int>(std::min(runStart, prev)), static_cast<int>(std::max(runStart, prev)) + 1);
      }
      open = true;
      runStart = px;
      runRow = py;
    }
    if (open) {
      const long long end = x0 + sx * (iLast - 1);
      on.Add(static_cast<int>(runRow), static_cast<int>(std::min(runStart, end)), static_cast<int>(std::max(runStart, end)) + 1);
    }
    return;
  }
  RunCollector runs;
  for (long long i = iFirst; i < iLast; ++i, rem += 2 * minor) {
    if (rem >= 2 * major) {
      rem -= 2 * major;
      ++m;
    }
    const long long px = xMajor ? x0 + sx * i : x0 + sx * m;
    const long long py = xMajor ? y0 + sy * m : y0 + sy * i;
    SpanSet* target = &on;
    if (!dash.On((phase ? *phase : 0) + i)) target = off;
    if (!target) {
      runs.Flush();
      continue;
    }
    if (px < lim.left || px >= lim.right || py < lim.top || py >= lim.bottom) continue;
    runs.Put(target, static_cast<int>(px), static_cast<int>(py));
  }
  runs.Flush();
  if (phase && dash.runs && dash.Period() > 0) *phase = (*phase + major) % dash.Period();
}

void AddDisk(SpanSet& spans, int x, int y, int diameter) {
  // Sampled with the same half-open rule as polygons, so that a disk and the band it caps
  // meet without a stray row or column.
  const double r = diameter / 2.0, cx = x + 0.5, cy = y + 0.5;
  int first, last;
  RowRange(spans, cy - r, cy + r, first, last);
  for (int row = first; row < last; ++row) {
    const double dy = row + 0.5 - cy;
    const double q = r * r - dy * dy;
    if (q <= 0) continue;
    const double half = std::sqrt(q);
    AddCentres(spans, row, cx - half, cx + half);
  }
}

void AddWideLine(SpanSet& spans, int x0, int y0, int x1, int y1, int width) {
  // The pixels whose centres lie within width/2 of the segment between the two pixel
  // centres: a band with round ends. It is convex, so each row is one run, found as the
  // union of the row's cuts through the two end disks and the straight band.
  const double r = width / 2.0;
  const double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
  const double dx = bx - ax, dy = by - ay;
  const double len = std::sqrt(dx * dx + dy * dy);
  const double ux = len > 0 ? dx / len : 0, uy = len > 0 ? dy / len : 0;
  const double invUx = ux != 0 ? 1 / ux : 0, invUy = uy != 0 ? 1 / uy : 0;
  int first, last;
  RowRange(spans, std::min(ay, by) - r, std::max(ay, by) + r, first, last);
  for (int row = first; row < last; ++row) {
    const double yc = row + 0.5;
    double lo = 1e300, hi = -1e300;
    auto disk = [&](double cx, double cy) {
      const double q = r * r - (yc - cy) * (yc - cy);
      if (q <= 0) return;
      const double h = std::sqrt(q);
      lo = std::min(lo, cx - h);
      hi = std::max(hi, cx + h);
    };
    disk(ax, ay);
    disk(bx, by);
    if (len > 0) {
      // Band: -r <= (P-A).n <= r and 0 <= (P-A).u <= len, with n = (-uy, ux); each
      // bounds x linearly (or holds or fails for the whole row).
      double bl = -1e300, bh = 1e300;
      const double across = ux * (yc - ay), along = uy * (yc - ay);
      if (uy != 0) {
        double a = (across - r) * invUy, b = (across + r) * invUy;
        if (a > b) std::swap(a, b);
        bl = std::max(bl, ax + a);
        bh = std::min(bh, ax + b);
      } else if (across < -r || across > r) {
        bh = -1e300;
      }
      if (ux != 0) {
        double a = -along * invUx, b = (len - along) * invUx;
        if (a > b) std::swap(a, b);
        bl = std::max(bl, ax + a);
        bh = std::min(bh, ax + b);
      } else if (along < 0 || along > len) {
        bh = -1e300;
      }
      if (bh > bl) {
        lo = std::min(lo, bl);
        hi = std::max(hi, bh);
      }
    }
    if (hi > lo) AddCentres(spans, row, lo, hi);
  }
}

void AddPolygon(SpanSet& spans, const POINT* points, int count, bool winding) {
  if (count < 3) return;
  std::vector<double> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    xs[static_cast<size_t>(i)] = points[i].x;
    ys[static_cast<size_t>(i)] = points[i].y;
  }
  FillPolygonD(spans, xs.data(), ys.data(), count, winding);
}

void AddEllipse(SpanSet& spans, int l, int t, int r, int b) {
  EllipseRows e = MakeEllipseRows(spans, l, t, r, b);
  for (size_t i = 0; i < e.rows.size(); ++i) spans.Add(e.top + static_cast<int>(i), e.rows[i].first, e.rows[i].second);
}

void AddEllipseOutline(SpanSet& spans, int l, int t, int r, int b, int width) {
  const int grow = std::max(width, 1) / 2, shrink = (std::max(width, 1) - 1) / 2;
  EllipseRows outer = MakeEllipseRows(spans, l - grow, t - grow, r + grow, b + grow);
  EllipseRows inner = MakeEllipseRows(spans, l + shrink, t + shrink, r - shrink, b - shrink);
  for (size_t i = 0; i < outer.rows.size(); ++i) {
    const int y = outer.top + static_cast<int>(i);
    AddRowDifference(spans, y, outer.rows[i], InteriorRow(inner, y));
  }
}

}  // namespace platform::gdi
