#include "gdi/text_render.h"

#include <algorithm>
#include <vector>

#include "gdi/raster.h"

namespace platform::gdi {

FontFace& FaceOf(DeviceContext* dc) {
  FontObject* font = dc->font ? dc->font : static_cast<FontObject*>(Stock(SYSTEM_FONT));
  std::call_once(font->once, [font] { font->face = FontFace::For(font->lf); });
  return *font->face;
}

SIZE MeasureText(DeviceContext* dc, const wchar_t* text, int count) {
  FontFace& face = FaceOf(dc);
  return SIZE{face.Advance(text, count), face.Metrics().tmHeight};
}

namespace {

// Fills the parts of device rectangle `r` inside `clip` that drawing may touch.
void FillDeviceRect(DeviceContext* dc, const RECT& r, const RECT& clip, Bgr c) {
  const DibPixels px = dc->Pixels();
  const Mixer mixer(c, R2_COPYPEN);
  dc->ForEachDrawable(IntersectRects(r, clip), [&](const RECT& part) {
    for (LONG y = part.top; y < part.bottom; ++y) mixer.Run(px.Pixel(part.left, y), part.right - part.left);
  });
}

// Whether drawing may touch every pixel of device rectangle `r` (inside the clip): it lies
// whole in a part of the window that is seen.
bool WhollySeen(const DeviceContext* dc, const RECT& r) {
  if (!dc->cut) return true;
  for (const RECT& part : dc->visible)
    if (r.left >= part.left && r.right <= part.right && r.top >= part.top && r.bottom <= part.bottom) return true;
  return false;
}

}  // namespace

void FillLogicalRect(DeviceContext* dc, const RECT& r, COLORREF colour) {
  const DrawingCall call(dc);
  const RECT d{r.left + dc->origin.x, r.top + dc->origin.y, r.right + dc->origin.x, r.bottom + dc->origin.y};
  FillDeviceRect(dc, d, dc->DeviceClip(), ToBgr(colour, dc->Mono()));
}

namespace {

// Maps the text frame (u along the writing direction, v downwards across it, both from
// the reference point) to device pixels for each quarter turn.
struct TextFrame {
  int rx, ry, quadrant;
  void Map(int u, int v, int& X, int& Y) const {
    switch (quadrant) {
      case 1: X = rx + v; Y = ry - 1 - u; break;
      case 2: X = rx - 1 - u; Y = ry - 1 - v; break;
      case 3: X = rx - 1 - v; Y = ry + u; break;
      default: X = rx + u; Y = ry + v; break;
    }
  }
  RECT MapRect(int u0, int v0, int u1, int v1) const {
    int xa, ya, xb, yb;
    Map(u0, v0, xa, ya);
    Map(u1 - 1, v1 - 1, xb, yb);
    return RECT{std::min(xa, xb), std::min(ya, yb), std::max(xa, xb) + 1, std::max(ya, yb) + 1};
  }
};

}  // namespace

BOOL RenderText(DeviceContext* dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, int count,
                const int* dx) {
  if (!dc || !dc->bitmap) return FALSE;
  if (count < 0) return FALSE;
  const DrawingCall call(dc);
  const RECT devClip = dc->DeviceClip();
  const DibPixels px = dc->Pixels();
  const bool mono = dc->Mono();

  RECT clip = devClip;
  if (rect) {
    // An upside-down rectangle counts as its normalized form.
    RECT d{std::min(rect->left, rect->right) + dc->origin.x, std::min(rect->top, rect->bottom) + dc->origin.y,
           std::max(rect->left, rect->right) + dc->origin.x, std::max(rect->top, rect->bottom) + dc->origin.y};
    if (options & ETO_OPAQUE) FillDeviceRect(dc, d, devClip, ToBgr(dc->bkColour, mono));
    if (options & ETO_CLIPPED) clip = IntersectRects(clip, d);
  }
  if (!text || count == 0) return TRUE;

  FontFace& face = FaceOf(dc);
  const TEXTMETRIC& tm = face.Metrics();
  thread_local std::vector<const Glyph*> glyphs;
  face.Lookup(text, count, glyphs);
  int width = 0;
  for (int i = 0; i < count; ++i) width += dx ? dx[i] : glyphs[static_cast<size_t>(i)]->advance;

  POINT ref{x, y};
  if (dc->textAlign & TA_UPDATECP) ref = dc->position;
  int u0 = 0, v0 = 0;
  const UINT h = dc->textAlign & TA_CENTER;
  if (h == TA_CENTER) u0 = -width / 2;
  else if (h == TA_RIGHT) u0 = -width;
  const UINT v = dc->textAlign & TA_BASELINE;
  if (v == TA_BASELINE) v0 = -tm.tmAscent;
  else if (v == TA_BOTTOM) v0 = -tm.tmHeight;
  if (dc->textAlign & TA_UPDATECP) {
    // The current position moves along the writing direction (left to right for quadrant 0).
    const int adv = h == TA_RIGHT ? -width : h == TA_CENTER ? 0 : width;
    switch (face.Quadrant()) {
      case 1: dc->position.y -= adv; break;
      case 2: dc->position.x -= adv; break;
      case 3: dc->position.y += adv; break;
      default: dc->position.x += adv; break;
    }
  }

  const TextFrame frame{ref.x + dc->origin.x, ref.y + dc->origin.y, face.Quadrant()};
  if (dc->bkMode == OPAQUE) FillDeviceRect(dc, frame.MapRect(u0, v0, u0 + width, v0 + tm.tmHeight), clip, ToBgr(dc->bkColour, mono));
  if (EmptyRect(clip)) return TRUE;

  const Bgr ink = ToBgr(dc->textColour, mono);
  const BYTE inkBytes[3] = {ink.b, ink.g, ink.r};
  int pen = u0;
  for (int i = 0; i < count; ++i) {
    const Glyph& g = *glyphs[static_cast<size_t>(i)];
    const int gu = pen + g.left, gv = v0 + tm.tmAscent - g.top;
    pen += dx ? dx[i] : g.advance;
    if (g.width <= 0 || g.height <= 0) continue;
    const RECT cell = frame.MapRect(gu, gv, gu + g.width, gv + g.height);
    dc->Touch(IntersectRects(cell, clip));
    const bool whole = WhollySeen(dc, cell);
    for (int gy = 0; gy < g.height; ++gy) {
      // A glyph reaching past its cell (a rounded descender) is cut at the cell, so text
      // never draws outside the extent that GetTextExtentPoint reports in height.
      if (gv + gy < v0 || gv + gy >= v0 + tm.tmHeight) continue;
      const BYTE* row = g.ink.data() + static_cast<size_t>(gy) * static_cast<size_t>(g.width);
      for (int gx = 0; gx < g.width; ++gx) {
        if (!row[gx]) continue;
        int X, Y;
        frame.Map(gu + gx, gv + gy, X, Y);
        if (X < clip.left || X >= clip.right || Y < clip.top || Y >= clip.bottom) continue;
        if (!whole && !dc->Seen(X, Y)) continue;
        std::copy(inkBytes, inkBytes + 3, px.Pixel(X, Y));
      }
    }
  }
  const int baseline = v0 + tm.tmAscent;
  if (face.Underline()) {
    const int top = baseline + face.UnderlineOffset();
    FillDeviceRect(dc, frame.MapRect(u0, top, u0 + width, top + face.LineThickness()), clip, ink);
  }
  if (face.StrikeOut()) {
    const int top = baseline - face.StrikeOffset();
    FillDeviceRect(dc, frame.MapRect(u0, top, u0 + width, top + face.LineThickness()), clip, ink);
  }
  return TRUE;
}

}  // namespace platform::gdi
