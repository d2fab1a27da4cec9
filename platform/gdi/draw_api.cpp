// Lines, shapes, fills, pixels, block transfers and the 3-D frame helpers.
#include <algorithm>
#include <vector>

#include "gdi/blit.h"
#include "gdi/device_context.h"
#include "gdi/gdi_api.h"
#include "gdi/raster.h"
#include "gdi/text_render.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// Dash runs of one-pixel styled pens.
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
// The runs add up to 9 + 6 + 3 + 6 = 24 pixels before the pattern repeats.
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// The number beside each array is its count of entries and has to follow any change to the array.
// Other styles get an empty pattern; PS_NULL does not come this far, since StrokeSpans returns
// first.
DashPattern PatternOf(int style) {
  switch (style) {
    case PS_DASH: return DashPattern{kDash, 2};
    case PS_DOT: return DashPattern{kDot, 2};
    case PS_DASHDOT: return DashPattern{kDashDot, 4};
    case PS_DASHDOTDOT: return DashPattern{kDashDotDot, 6};
    default: return DashPattern{};
  }
}

// Span buffers reused from call to call on each thread, so that drawing does not allocate.
enum Scratch { kFill, kInk, kGaps };
// A slot holds one set per thread, and asking for it again clears it. A function must therefore
// finish with a slot before anything it calls takes the same one. The enum values index the array.
SpanSet& ScratchSet(Scratch slot, const RECT& limit) {
  thread_local SpanSet sets[3] = {SpanSet(RECT{}), SpanSet(RECT{}), SpanSet(RECT{})};
  sets[slot].Reset(limit);
  return sets[slot];
}

// Copies the clip and takes pointers to the DC's visible parts and touched box. It must be called
// after the DrawingCall has begun, because cut and calls are not yet set before that.
RasterTarget TargetOf(DeviceContext* dc) {
  return RasterTarget{dc->Pixels(), dc->Mono(), dc->DeviceClip(), dc->cut ? &dc->visible : nullptr,
                      dc->calls > 0 ? &dc->touched : nullptr};
}

bool HasPen(const DeviceContext* dc) { return dc->pen && dc->pen->style != PS_NULL; }
bool HasBrush(const DeviceContext* dc) { return dc->brush && dc->brush->style != BS_NULL; }

// The pen's pixels along a path of device points. Dash gaps go to `gaps`.
void StrokeSpans(DeviceContext* dc, const std::vector<POINT>& pts, bool closed, SpanSet& ink, SpanSet& gaps) {
  if (!HasPen(dc) || pts.empty()) return;
  // A pen of width 0 still draws one pixel.
  const int width = std::max(dc->pen->width, 1);
  // A closed path has one segment more, from the last point back to the first. Four points give 4
  // segments when closed and 3 when open. The empty check above keeps size() - 1 from wrapping.
  const size_t segments = closed ? pts.size() : pts.size() - 1;
  if (width > 1) {
    if (pts.size() == 1) AddDisk(ink, pts[0].x, pts[0].y, width);
    for (size_t i = 0; i < segments; ++i) {
      // Wide pens are drawn solid: the dash pattern is consulted only in the one-pixel branch, so
      // gaps stays empty here.
      const POINT& a = pts[i];
      const POINT& b = pts[(i + 1) % pts.size()];
      AddWideLine(ink, a.x, a.y, b.x, b.y, width);
    }
  } else {
    const DashPattern dash = PatternOf(dc->pen->style);
    // The phase is carried from segment to segment, so a dash pattern runs on round a corner
    // instead of starting afresh at each point.
    long long phase = 0;
    for (size_t i = 0; i < segments; ++i) {
      const POINT& a = pts[i];
      const POINT& b = pts[(i + 1) % pts.size()];
      AddThinLine(ink, &gaps, a.x, a.y, b.x, b.y, dash, &phase);
    }
  }
  // Overlaps (joints, crossings, the round ends of neighbouring segments) are merged so
  // that each pixel is mixed once; modes where a second mix changes nothing skip that.
  if (!MixIsIdempotent(dc->rop2)) {
    ink.Normalize();
    gaps.Normalize();
  }
}

// In TRANSPARENT mode the gaps are left as they are; in OPAQUE mode they take the background
// colour, mixed with the same mode as the ink.
void PaintStroke(DeviceContext* dc, const RasterTarget& target, const SpanSet& ink, const SpanSet& gaps) {
  if (!HasPen(dc)) return;
  PaintSpans(target, ink, dc->pen->colour, dc->rop2);
  if (dc->bkMode == OPAQUE) PaintSpans(target, gaps, dc->bkColour, dc->rop2);
}

std::vector<POINT> ToDevice(const DeviceContext* dc, const POINT* pts, int count) {
  std::vector<POINT> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = POINT{pts[i].x + dc->origin.x, pts[i].y + dc->origin.y};
  return out;
}

// A filled shape with an outline: the brush covers what the pen leaves, so every pixel is
// mixed once even in the XOR modes.
void FillAndStroke(DeviceContext* dc, SpanSet& fill, const std::vector<POINT>& outline) {
  const RasterTarget target = TargetOf(dc);
  SpanSet& ink = ScratchSet(kInk, target.clip);
  SpanSet& gaps = ScratchSet(kGaps, target.clip);
  // The outline is worked out before the fill is painted, because the fill may have to be cut by
  // it, but it is painted last.
  StrokeSpans(dc, outline, true, ink, gaps);
  if (HasBrush(dc)) {
    // In an idempotent mode the cutting is skipped: the fill runs on under the outline and the pen
    // is mixed over it afterwards.
    if (!MixIsIdempotent(dc->rop2)) {
      fill.Normalize();
      Subtract(fill, ink);
      Subtract(fill, gaps);
    }
    PaintSpans(target, fill, dc->brush->colour, dc->rop2);
  }
  PaintStroke(dc, target, ink, gaps);
}

RECT Normalized(int l, int t, int r, int b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// FillRect and friends also take a system colour index plus one in place of a brush.
bool BrushColour(HBRUSH brush, COLORREF& colour) {
  const auto value = reinterpret_cast<uintptr_t>(brush);
  // Small values are colour numbers, not handles: 1 stands for index 0, and COLOR_COUNT for the
  // last index. This works because handles of real objects lie above that range. Zero is left to
  // the lookup. The colour is set only when the function returns true.
  if (value > 0 && value <= COLOR_COUNT) {
    colour = GetSysColor(static_cast<int>(value - 1));
    return true;
  }
  auto* b = LookupAs<BrushObject>(brush, OBJ_BRUSH);
  if (!b || b->style == BS_NULL) return false;
  colour = b->colour;
  return true;
}

// Takes a rectangle already in device coordinates and mixes it row by row through ForEachDrawable,
// which clips it and notes it as drawn. On a window DC a DrawingCall must be open, or windows in
// front would not be left out.
void MixDeviceRect(DeviceContext* dc, const RECT& r, COLORREF colour, int rop2) {
  const DibPixels px = dc->Pixels();
  const Mixer mixer(ToBgr(colour, dc->Mono()), rop2);
  dc->ForEachDrawable(r, [&](const RECT& part) {
    for (LONG y = part.top; y < part.bottom; ++y) mixer.Run(px.Pixel(part.left, y), part.right - part.left);
  });
}

RECT ToDeviceRect(const DeviceContext* dc, const RECT& r) {
  return RECT{r.left + dc->origin.x, r.top + dc->origin.y, r.right + dc->origin.x, r.bottom + dc->origin.y};
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // The position is kept in logical coordinates, so the caller gets it back as it was given,
  // without the origin added.
  if (previous) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !point) return FALSE;
  *point = dc->position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const POINT pts[2] = {dc->position, POINT{x, y}};
  // The array already holds the old position, so it can be moved on before drawing. The next
  // LineTo starts here even if this line is clipped away.
  dc->position = POINT{x, y};
  return Polyline(hdc, pts, 2);
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  // Opened before TargetOf, which takes over the clip, visible parts and touched box that this
  // call sets up. The current position is not used or changed here.
  const DrawingCall call(dc);
  const RasterTarget target = TargetOf(dc);
  SpanSet& ink = ScratchSet(kInk, target.clip);
  SpanSet& gaps = ScratchSet(kGaps, target.clip);
  StrokeSpans(dc, ToDevice(dc, points, count), false, ink, gaps);
  PaintStroke(dc, target, ink, gaps);
  return TRUE;
}

// The caller need not repeat the first point: the outline is stroked as a closed path. The fill
// set is cleared even without a brush, because FillAndStroke takes it either way.
BOOL Polygon(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  const DrawingCall call(dc);
  const std::vector<POINT> pts = ToDevice(dc, points, count);
  SpanSet& fill = ScratchSet(kFill, dc->DeviceClip());
  if (HasBrush(dc)) AddPolygon(fill, pts.data(), count, dc->polyFillMode == WINDING);
  FillAndStroke(dc, fill, pts);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const DrawingCall call(dc);
  RECT r = ToDeviceRect(dc, Normalized(left, top, right, bottom));
  // An empty rectangle is a success that draws nothing. Below, the device rectangle (0, 0, 10, 5)
  // gives the corners (0, 0), (9, 0), (9, 4) and (0, 4).
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
  // The outline runs through the last column and row inside the rectangle.
  const std::vector<POINT> outline = {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.right - 1, r.bottom - 1},
                                      POINT{r.left, r.bottom - 1}};
  SpanSet& fill = ScratchSet(kFill, dc->DeviceClip());
  if (HasBrush(dc)) AddPolygon(fill, outline.data(), 4, false);
  FillAndStroke(dc, fill, outline);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const DrawingCall call(dc);
  const RECT r = ToDeviceRect(dc, Normalized(left, top, right, bottom));
  const RasterTarget target = TargetOf(dc);
  SpanSet& fill = ScratchSet(kFill, target.clip);
  SpanSet& ink = ScratchSet(kInk, target.clip);
  if (HasPen(dc)) {
    // The outline is one solid ring in the pen colour. No gap set is passed, so a dashed pen does
    // not show dashes on an ellipse.
    AddEllipseOutline(ink, r.left, r.top, r.right, r.bottom, std::max(dc->pen->width, 1));
    ink.Normalize();
  }
  if (HasBrush(dc)) {
    AddEllipse(fill, r.left, r.top, r.right, r.bottom);
    // Only modes in which a second mix would show need the ring cut out of the fill; otherwise the
    // pen is simply mixed over it below.
    if (!MixIsIdempotent(dc->rop2)) Subtract(fill, ink);
    PaintSpans(target, fill, dc->brush->colour, dc->rop2);
  }
  if (HasPen(dc)) PaintSpans(target, ink, dc->pen->colour, dc->rop2);
  return TRUE;
}

// Paints with R2_COPYPEN whatever mode the DC is set to. The rectangle is not sorted, so swapped
// corners paint nothing, yet the call still returns 1.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LookupDc(hdc);
  COLORREF colour;
  if (!dc || !rect || !BrushColour(brush, colour)) return 0;
  const DrawingCall call(dc);
  MixDeviceRect(dc, ToDeviceRect(dc, *rect), colour, R2_COPYPEN);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LookupDc(hdc);
  COLORREF colour;
  if (!dc || !rect || !BrushColour(brush, colour)) return 0;
  const DrawingCall call(dc);
  const RECT r = ToDeviceRect(dc, *rect);
  if (EmptyRect(r)) return 1;
  // The four strips lie inside the rectangle: for (0, 0, 10, 5) they are rows 0 and 4 and columns
  // 0 and 9. The corners are painted twice, which does not show because R2_COPYPEN simply
  // overwrites.
  MixDeviceRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour, R2_COPYPEN);
  MixDeviceRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour, R2_COPYPEN);
  MixDeviceRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colour, R2_COPYPEN);
  MixDeviceRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colour, R2_COPYPEN);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  const DrawingCall call(dc);
  // R2_NOT ignores the colour, so 0 is only a filler. A second call with the same rectangle brings
  // the old pixels back.
  MixDeviceRect(dc, ToDeviceRect(dc, *rect), 0, R2_NOT);
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  const DrawingCall call(dc);
  x += dc->origin.x;
  y += dc->origin.y;
  // A pixel that is clipped or covered gives CLR_INVALID and is neither written nor noted as
  // drawn.
  if (!dc->Drawable(x, y)) return CLR_INVALID;
  dc->Touch(RECT{x, y, x + 1, y + 1});
  const Bgr c = ToBgr(colour, dc->Mono());
  BYTE* p = dc->Pixels().Pixel(x, y);
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
  // Read back from the surface, so the caller learns the colour really stored, which on a
  // monochrome bitmap may differ from the one asked for.
  return FromBgr(p);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  // Reading opens no drawing call. The test against the clip also keeps the address inside the
  // surface, since the clip never reaches beyond the bitmap.
  const RECT clip = dc->DeviceClip();
  x += dc->origin.x;
  y += dc->origin.y;
  if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return CLR_INVALID;
  return FromBgr(dc->Pixels().Pixel(x, y));
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  const DrawingCall call(dc);
  const RECT r = ToDeviceRect(dc, *rect);
  if (EmptyRect(r)) return TRUE;
  // Every other pixel of the edge is inverted, so a second call takes the mark away.
  dc->Touch(IntersectRects(r, dc->DeviceClip()));
  const DibPixels px = dc->Pixels();
  auto flip = [&](LONG x, LONG y) {
    // The pattern depends on device coordinates, so the same rectangle hits the same pixels each
    // time. Comparing with 0 also works for negative odd sums, where the remainder is -1.
    if ((x + y) % 2 != 0 || !dc->Drawable(x, y)) return;
    BYTE* p = px.Pixel(x, y);
    p[0] = static_cast<BYTE>(~p[0]);
    p[1] = static_cast<BYTE>(~p[1]);
    p[2] = static_cast<BYTE>(~p[2]);
  };
  for (LONG x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    // In a rectangle one pixel high the top and bottom rows are the same, and a second flip would
    // undo the first.
    if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
  }
  // Starts below the top row and stops above the bottom one, because the corners were flipped
  // already. The test inside guards one-pixel-wide rectangles in the same way.
  for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 > r.left) flip(r.right - 1, y);
  }
  return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  const DrawingCall call(dc);
  RECT r = *rect;
  // Draws a ring one pixel thick, then shrinks r on the sides it drew, so that the next ring lies
  // just inside. With BF_RECT, (0, 0, 20, 10) becomes (1, 1, 19, 9) after one ring and (2, 2, 18,
  // 8) after two.
  auto border = [&](COLORREF topLeft, COLORREF bottomRight) {
    const RECT d = ToDeviceRect(dc, r);
    if (EmptyRect(d)) return;
    if (flags & BF_TOP) MixDeviceRect(dc, RECT{d.left, d.top, d.right, d.top + 1}, topLeft, R2_COPYPEN);
    if (flags & BF_LEFT) MixDeviceRect(dc, RECT{d.left, d.top, d.left + 1, d.bottom}, topLeft, R2_COPYPEN);
    // Bottom and right come after top and left, so the corners they share, top right and bottom
    // left, take the bottomRight colour.
    if (flags & BF_BOTTOM) MixDeviceRect(dc, RECT{d.left, d.bottom - 1, d.right, d.bottom}, bottomRight, R2_COPYPEN);
    if (flags & BF_RIGHT) MixDeviceRect(dc, RECT{d.right - 1, d.top, d.right, d.bottom}, bottomRight, R2_COPYPEN);
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_BOTTOM) --r.bottom;
    if (flags & BF_RIGHT) --r.right;
  };
  const COLORREF light = GetSysColor(COLOR_3DLIGHT), hilight = GetSysColor(COLOR_3DHILIGHT);
  const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  // BF_MONO wins over BF_FLAT when both are set, and it draws the outer ring only.
  if (flags & BF_MONO) {
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) border(GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
  } else if (flags & BF_FLAT) {
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) border(shadow, shadow);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) border(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
  } else {
    if (edge & BDR_RAISEDOUTER) border(light, dark);
    else if (edge & BDR_SUNKENOUTER) border(shadow, hilight);
    if (edge & BDR_RAISEDINNER) border(hilight, shadow);
    else if (edge & BDR_SUNKENINNER) border(dark, light);
  }
  // By now r is what the rings left over, so the middle does not paint over them. BF_ADJUST hands
  // the same rectangle to the caller.
  if (flags & BF_MIDDLE) MixDeviceRect(dc, ToDeviceRect(dc, r), GetSysColor(COLOR_BTNFACE), R2_COPYPEN);
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect || type != DFC_BUTTON) return FALSE;
  const DrawingCall call(dc);
  // Works on a copy, so the caller's rectangle is not changed. The open DrawingCall makes the
  // calls below nest, and the windows layer is asked once for the whole control.
  RECT r = *rect;
  const UINT kind = state & 0x00FF;
  if (kind == DFCS_BUTTONPUSH) {
    if (state & DFCS_FLAT) {
      DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_FLAT);
    } else if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
      // A pushed button: dark frame around a shadow line, face inside.
      FrameRect(hdc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_3DDKSHADOW + 1)));
      InflateRect(&r, -1, -1);
      DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE | BF_FLAT);
    } else {
      DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    return TRUE;
  }
  // Check box and radio button: a 13-pixel sunken square or circle with its mark.
  const int side = std::min<int>(13, std::min(r.right - r.left, r.bottom - r.top));
  // The box sits at the left edge, centred vertically. In (0, 0, 100, 20) the side is 13 and the
  // top is (20 - 13) / 2 = 3, giving (0, 3, 13, 16).
  RECT box{r.left, r.top + (r.bottom - r.top - side) / 2, r.left + side, r.top + (r.bottom - r.top - side) / 2 + side};
  const COLORREF face = GetSysColor((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
  const COLORREF mark = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  if (kind == DFCS_BUTTONRADIO) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HBRUSH brush = CreateSolidBrush(face);
    HGDIOBJ oldPen = SelectObject(hdc, pen), oldBrush = SelectObject(hdc, brush);
    // Ellipse mixes with the DC's own mode, so it is set to plain copying for the circle and dot
    // and put back afterwards.
    const int oldRop = SetROP2(hdc, R2_COPYPEN);
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    if (state & DFCS_CHECKED) {
      HBRUSH dot = CreateSolidBrush(mark);
      // Without a pen the dot is just its fill. For the box (0, 3, 13, 16) it lies in (4, 7, 9,
      // 12), five pixels each way.
      SelectObject(hdc, GetStockObject(NULL_PEN));
      SelectObject(hdc, dot);
      Ellipse(hdc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
      // Puts the circle's brush back so that the dot is no longer selected when it is deleted. The
      // caller's tools are restored below for the same reason, before pen and brush go.
      SelectObject(hdc, brush);
      DeleteObject(dot);
    }
    SetROP2(hdc, oldRop);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    return TRUE;
  }
  RECT inner = box;
  // Both rings are drawn and BF_ADJUST shrinks inner by two pixels a side, so a 13-pixel box
  // leaves 9 pixels for the face.
  DrawEdge(hdc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  MixDeviceRect(dc, ToDeviceRect(dc, inner), face, R2_COPYPEN);
  if (state & DFCS_CHECKED) {
    // A tick of three short strokes, three pixels thick.
    const LONG x = inner.left + 1, y = inner.top + 3;
    // Each pass draws the whole tick one pixel lower. With inner at (2, 5, 11, 14), x is 3 and y
    // is 8: the first pass goes down through (3, 8), (4, 9), (5, 10), then up through (6, 9), (7,
    // 8), (8, 7), (9, 6).
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i < 3; ++i) MixDeviceRect(dc, ToDeviceRect(dc, RECT{x + i, y + i + k, x + i + 1, y + i + k + 1}), mark, R2_COPYPEN);
      for (int i = 0; i < 4; ++i)
        MixDeviceRect(dc, ToDeviceRect(dc, RECT{x + 3 + i, y + 1 - i + k, x + 4 + i, y + 2 - i + k}), mark, R2_COPYPEN);
    }
  }
  return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = LookupDc(hdc);
  // There is no source DC to read from, so operations that need one are refused.
  if (!dc || RopUsesSource(rop)) return FALSE;
  return Blit(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
  DeviceContext* d = LookupDc(dst);
  if (!d) return FALSE;
  // The source is looked up only if the operation reads it, so src may be null for one that merely
  // uses the brush or the destination.
  DeviceContext* s = RopUsesSource(rop) ? LookupDc(src) : nullptr;
  if (RopUsesSource(rop) && !s) return FALSE;
  return Blit(d, x, y, width, height, s, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  DeviceContext* d = LookupDc(dst);
  if (!d) return FALSE;
  DeviceContext* s = RopUsesSource(rop) ? LookupDc(src) : nullptr;
  if (RopUsesSource(rop) && !s) return FALSE;
  // The source has its own width and height here, whereas BitBlt passes the destination size for
  // both and so does not scale.
  return Blit(d, x, y, width, height, s, sx, sy, sw, sh, rop);
}
