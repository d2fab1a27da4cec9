// Device contexts, object creation and selection, modes, clipping and pixel access.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

#include "base/last_error.h"
#include "gdi/device_context.h"
#include "gdi/gdi_api.h"
#include "gdi/raster.h"
#include "gdi/surface.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// Larger bitmaps are refused rather than risking a failed allocation deep in drawing.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// Returns an object that no handle refers to yet, so the callers pass it on to RegisterObject. On
// failure it returns null with the last error already set, and callers need not set it again.
BitmapObject* NewBitmap(int width, int height, bool mono, bool dib) {
  if (width <= 0 || height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // One factor is widened first because the product of two ints can overflow. 8192 x 8192 is
  // 67,108,864, exactly the limit, and passes; 8193 x 8192 is refused.
  if (static_cast<long long>(width) * height > kMaxPixels) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The limit above does not guarantee that memory is there, so a bad_alloc is turned into the
  // null result callers already check for.
  try {
    return new BitmapObject(width, height, mono, dib);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

// SwapSelection works on a base-class pointer, so the typed slot is copied out, swapped and cast
// back. The cast holds only because SelectObject picks the slot by the object's kind. The old
// handle has to be taken before the swap overwrites s.
template <class T>
HGDIOBJ SwapTool(T*& slot, GdiObject* next) {
  GdiObject* s = slot;
  HGDIOBJ old = HandleOf(s);
  SwapSelection(s, next);
  slot = static_cast<T*>(s);
  return old;
}

}  // namespace

// The given DC is only checked, and null is accepted. With no surface passed, the new DC starts on
// the stock bitmap; with no area, its origin stays at (0, 0).
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !LookupDc(hdc)) return nullptr;
  return RegisterDc(NewDeviceContext(true, nullptr, nullptr));
}

BOOL DeleteDC(HDC hdc) { return DestroyDc(hdc); }

// A null DC skips the lookup and gives a colour bitmap, while an unknown handle fails. A window DC
// gives a colour bitmap too, because mono is set only for memory DCs.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  bool mono = false;
  if (hdc) {
    DeviceContext* dc = LookupDc(hdc);
    if (!dc) return nullptr;
    // As on the original: a memory DC still holding its initial monochrome bitmap makes
    // monochrome bitmaps.
    mono = dc->memory && dc->Mono();
  }
  return RegisterObject(NewBitmap(width, height, mono, false));
}

// Whatever the input depth, a pixel is written as three bytes, and a monochrome bitmap differs by
// its flag and by holding just 0x00 or 0xFF in them. With null bits the pixels stay as the
// constructor left them.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  BitmapObject* bm = NewBitmap(width, height, bitsPerPixel == 1, false);
  if (!bm) return nullptr;
  if (bits) {
    // Caller rows are top-down and padded to 16 bits.
    const auto* in = static_cast<const BYTE*>(bits);
    // Rounds the row up to whole 16-bit words. A 1-bit row of 17 pixels gives (17 + 15) / 16 = 2
    // words, so 4 bytes; a 24-bit row of 3 pixels gives (72 + 15) / 16 = 5 words, so 10 bytes.
    const int rowBytes = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
    DibPixels px = bm->View();
    for (int y = 0; y < height; ++y) {
      const BYTE* row = in + static_cast<ptrdiff_t>(y) * rowBytes;
      for (int x = 0; x < width; ++x) {
        BYTE* p = px.Pixel(x, y);
        if (bitsPerPixel == 1) {
          // The leftmost pixel sits in the highest bit of its byte. For x = 10 this reads byte 1
          // and shifts it right by 7 - 2 = 5.
          const BYTE v = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF : 0x00;
          p[0] = p[1] = p[2] = v;
        } else {
          // The step is 3 or 4 bytes; the fourth byte of a 32-bit pixel is dropped.
          const BYTE* s = row + x * static_cast<int>(bitsPerPixel / 8);
          p[0] = s[0];
          p[1] = s[1];
          p[2] = s[2];
        }
      }
    }
  }
  return RegisterObject(bm);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  // Cleared before the checks, so that each failing path below leaves the caller with a null
  // pointer rather than an old one.
  if (bits) *bits = nullptr;
  if (hdc && !LookupDc(hdc)) return nullptr;
  // Only what the surfaces use: 24-bit, uncompressed, bottom-up, own memory.
  if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biBitCount != 24 ||
      info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biPlanes != 1 || info->bmiHeader.biHeight <= 0 ||
      usage != DIB_RGB_COLORS || section != nullptr || offset != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  BitmapObject* bm = NewBitmap(info->bmiHeader.biWidth, info->bmiHeader.biHeight, false, true);
  if (!bm) return nullptr;
  // The pointer leads into the bitmap's own storage. The caller must not free it, and must stop
  // using it once the bitmap is destroyed.
  if (bits) *bits = bm->store.data();
  return RegisterObject(bm);
}

// A negative width becomes 0, which StrokeSpans later draws as one pixel. The mask drops the top
// byte, so only the red, green and blue parts are kept.
HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return RegisterObject(new PenObject(style, std::max(width, 0), colour & 0x00FFFFFFu));
}

// Only the x part of lopnWidth counts as the width; y is ignored. The style and width checks are
// left to CreatePen.
HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) { return RegisterObject(new BrushObject(BS_SOLID, colour & 0x00FFFFFFu)); }

// A BS_NULL brush is a real object with a handle, but the drawing code tests its style and paints
// nothing with it. Styles other than solid and null are refused.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  if (brush->lbStyle == BS_NULL) return RegisterObject(new BrushObject(BS_NULL, 0));
  if (brush->lbStyle != BS_SOLID) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return CreateSolidBrush(brush->lbColor);
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return RegisterObject(new FontObject(*font));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCWSTR faceName) {
  // Zeroing the structure first matters for the face name: it stays an empty string when faceName
  // is null.
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies at most LF_FACESIZE - 1 characters. wcsncpy adds no terminator when it cuts a long
  // name, so the last element, zeroed above, ends the string.
  if (faceName) std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// The corners may come in any order: (10, 20, 0, 5) is stored as (0, 5, 10, 20). Later code can
// therefore rely on left <= right and top <= bottom.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return RegisterObject(new RegionObject(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Changes the region in place, so its handle stays the same, and sorts the corners as
// CreateRectRgn does.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  auto* rgn = LookupAs<RegionObject>(region, OBJ_REGION);
  if (!rgn) return FALSE;
  rgn->box = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return TRUE;
}

// An empty region is not an error: its box is still written and NULLREGION comes back.
int GetRgnBox(HRGN region, LPRECT rect) {
  auto* rgn = LookupAs<RegionObject>(region, OBJ_REGION);
  if (!rgn || !rect) return RGN_ERROR;
  *rect = rgn->box;
  return EmptyRect(rgn->box) ? NULLREGION : SIMPLEREGION;
}

// Right and bottom are exclusive. A box from 0 to 10 contains 9 but not 10, and an empty box
// contains no point.
BOOL PtInRegion(HRGN region, int x, int y) {
  auto* rgn = LookupAs<RegionObject>(region, OBJ_REGION);
  if (!rgn) return FALSE;
  return x >= rgn->box.left && x < rgn->box.right && y >= rgn->box.top && y < rgn->box.bottom;
}

HGDIOBJ GetStockObject(int index) { return HandleOf(Stock(index)); }

// The object's kind decides which slot it goes into. For tools and bitmaps the previous handle is
// returned, which a caller keeps in order to select it back before deleting its own object.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DeviceContext* dc = LookupDc(hdc);
  GdiObject* obj = LookupObject(object);
  if (!dc || !obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  switch (obj->kind) {
    case OBJ_PEN: return SwapTool(dc->pen, obj);
    case OBJ_BRUSH: return SwapTool(dc->brush, obj);
    case OBJ_FONT: return SwapTool(dc->font, obj);
    case OBJ_BITMAP: {
      if (!dc->memory) return nullptr;  // a window DC keeps its surface
      // The swap runs on a local pointer, which is written back only on success, so a refused
      // bitmap leaves the DC on its present one.
      GdiObject* slot = dc->bitmap;
      HGDIOBJ old = HandleOf(slot);
      if (!SwapSelection(slot, obj)) return nullptr;  // selected into another DC
      dc->bitmap = static_cast<BitmapObject*>(slot);
      return old;
    }
    case OBJ_REGION:
      // For a region the result is the int code from SelectClipRgn in handle form. It must not be
      // selected back or deleted like the other results.
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, object)));
    default:
      return nullptr;
  }
}

// There is no region case, because the DC keeps its clip as a plain rectangle and has no region
// handle to return.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return HandleOf(dc->pen);
    case OBJ_BRUSH: return HandleOf(dc->brush);
    case OBJ_FONT: return HandleOf(dc->font);
    case OBJ_BITMAP: return HandleOf(dc->bitmap);
    default: return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) { return DestroyObject(object); }

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  GdiObject* obj = LookupObject(object);
  if (!obj) return 0;
  // Shared size protocol: a null buffer asks for the size needed, a buffer that is too small gets
  // 0 and is left unwritten, and otherwise the byte count copied is returned.
  auto give = [&](const void* data, int need) -> int {
    if (!buffer) return need;
    if (size < need) return 0;
    std::memcpy(buffer, data, static_cast<size_t>(need));
    return need;
  };
  switch (obj->kind) {
    case OBJ_PEN: {
      auto* p = static_cast<PenObject*>(obj);
      LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->colour};
      return give(&lp, sizeof lp);
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<BrushObject*>(obj);
      LOGBRUSH lb{static_cast<UINT>(b->style), b->colour, 0};
      return give(&lb, sizeof lb);
    }
    case OBJ_FONT: return give(&static_cast<FontObject*>(obj)->lf, sizeof(LOGFONT));
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObject*>(obj);
      BITMAP bm{};
      bm.bmWidth = b->width;
      bm.bmHeight = b->height;
      bm.bmPlanes = 1;
      // A monochrome bitmap is reported as packed 1-bit rows padded to 16 bits, the layout
      // CreateBitmap reads, although View gives its pixels as three bytes. A width of 17 reports 4
      // bytes a row.
      bm.bmBitsPixel = b->mono ? 1 : 24;
      bm.bmWidthBytes = b->mono ? ((b->width + 15) / 16) * 2 : b->stride;
      // Only bitmaps made with the dib flag reveal their storage; the others report null bits.
      bm.bmBits = b->dib ? b->store.data() : nullptr;
      return give(&bm, sizeof bm);
    }
    default:
      return 0;
  }
}

// DCs live in a table of their own, so a handle that is no object is tried there next. When that
// fails too, LookupDc has set the last error.
DWORD GetObjectType(HGDIOBJ object) {
  GdiObject* obj = LookupObject(object);
  if (obj) return static_cast<DWORD>(obj->kind);
  if (DeviceContext* dc = LookupDc(reinterpret_cast<HDC>(object))) return dc->memory ? OBJ_MEMDC : OBJ_DC;
  return 0;
}

// Generates a setter that returns the old value and the matching getter. The value is stored
// without a range check, and a bad handle gives 0 from both. Modes that need checking are written
// out by hand below.
#define DC_SETTER(Name, Getter, Field, Type)       \
  Type Name(HDC hdc, Type value) {                  \
    DeviceContext* dc = LookupDc(hdc);             \
    if (!dc) return 0;                             \
    Type old = static_cast<Type>(dc->Field);       \
    dc->Field = value;                             \
    return old;                                    \
  }                                                \
  Type Getter(HDC hdc) {                           \
    DeviceContext* dc = LookupDc(hdc);             \
    return dc ? static_cast<Type>(dc->Field) : 0;  \
  }

DC_SETTER(SetTextAlign, GetTextAlign, textAlign, UINT)
DC_SETTER(SetStretchBltMode, GetStretchBltMode, stretchMode, int)
#undef DC_SETTER

int SetROP2(HDC hdc, int mode) {
  DeviceContext* dc = LookupDc(hdc);
  // The valid modes form one unbroken range starting at 1, so 0 is free to mean failure. A refused
  // mode leaves the current one in place.
  if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
  int old = dc->rop2;
  dc->rop2 = mode;
  return old;
}
int GetROP2(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->rop2 : 0;
}

// The mode also decides whether PaintStroke fills the gaps of a dashed pen.
int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->bkMode;
  dc->bkMode = mode;
  return old;
}
int GetBkMode(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->bkMode : 0;
}

// Only Polygon reads this mode here; Rectangle asks for the alternate rule itself.
int SetPolyFillMode(HDC hdc, int mode) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  int old = dc->polyFillMode;
  dc->polyFillMode = mode;
  return old;
}
int GetPolyFillMode(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->polyFillMode : 0;
}

// Failure is CLR_INVALID, because 0 is a valid colour, black. The mask keeps a stored colour from
// ever equalling CLR_INVALID.
COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->textColour;
  dc->textColour = colour & 0x00FFFFFFu;
  return old;
}
COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->textColour : CLR_INVALID;
}
// Besides serving as the background colour, this one fills the gaps of dashed pens in OPAQUE mode.
COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->bkColour;
  dc->bkColour = colour & 0x00FFFFFFu;
  return old;
}
COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->bkColour : CLR_INVALID;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return RGN_ERROR;
  // The clip is kept in device coordinates. With the origin at (100, 50), the logical rectangle
  // (0, 0, 20, 10) becomes (100, 50, 120, 60).
  RECT r{left + dc->origin.x, top + dc->origin.y, right + dc->origin.x, bottom + dc->origin.y};
  // Swapped corners count as empty here and are not sorted, so they clip everything away.
  if (EmptyRect(r)) r = RECT{0, 0, 0, 0};
  dc->clip = dc->hasClip ? IntersectRects(dc->clip, r) : r;
  dc->hasClip = true;
  // The code describes what can really be drawn on, so a clip lying wholly outside the surface or
  // window also gives NULLREGION.
  return EmptyRect(dc->DeviceClip()) ? NULLREGION : SIMPLEREGION;
}

int SelectClipRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return RGN_ERROR;
  // A null region removes the clip. Any other replaces it without intersecting, and an unknown
  // handle leaves the old clip standing.
  if (!region) {
    dc->hasClip = false;
    return SIMPLEREGION;
  }
  auto* rgn = LookupAs<RegionObject>(region, OBJ_REGION);
  if (!rgn) return RGN_ERROR;
  // The region is copied; later changes to it do not move the clip.
  dc->clip = RECT{rgn->box.left + dc->origin.x, rgn->box.top + dc->origin.y, rgn->box.right + dc->origin.x,
                  rgn->box.bottom + dc->origin.y};
  dc->hasClip = true;
  return EmptyRect(dc->DeviceClip()) ? NULLREGION : SIMPLEREGION;
}

// Shifts the device clip back by the origin, the reverse of IntersectClipRect, so the caller gets
// logical coordinates.
int GetClipBox(HDC hdc, LPRECT rect) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect) return RGN_ERROR;
  RECT r = dc->DeviceClip();
  if (EmptyRect(r)) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  *rect = RECT{r.left - dc->origin.x, r.top - dc->origin.y, r.right - dc->origin.x, r.bottom - dc->origin.y};
  return SIMPLEREGION;
}

namespace platform::gdi {

DibPixels PixelsOf(HBITMAP bitmap) {
  auto* bm = LookupAs<BitmapObject>(bitmap, OBJ_BITMAP);
  return bm ? bm->View() : DibPixels{};
}

DibPixels PixelsOf(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->Pixels() : DibPixels{};
}

RECT DeviceClipOf(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->DeviceClip() : RECT{0, 0, 0, 0};
}

// Fills in just the header that CreateDIBSection accepts. The height must be positive, and size
// errors come back from there as null.
HBITMAP CreateDib24(int width, int height, void** bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* ignored = nullptr;
  return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits ? bits : &ignored, nullptr, 0);
}

HBITMAP ScreenSurface() {
  // The static is set up once, on the first call, even when threads race for it. The surface
  // therefore keeps the screen size measured then.
  static HBITMAP screen = [] {
    auto* bm = new BitmapObject(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), false, true);
    bm->stock = true;  // lives as long as the process
    return RegisterObject(bm);
  }();
  return screen;
}

HDC CreateSurfaceDC(HBITMAP surface, const RECT& area, HWND window) {
  auto* bm = LookupAs<BitmapObject>(surface, OBJ_BITMAP);
  if (!bm) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The area is in surface coordinates; its corner becomes the logical origin and its edges limit
  // drawing. The window must be set for drawing calls to ask the windows layer at all.
  DeviceContext* dc = NewDeviceContext(false, bm, &area);
  dc->window = window;
  return RegisterDc(dc);
}

// The flag is read when the outermost drawing call ends, so it must still hold the right value at
// that moment.
void SetDrawingGround(HDC hdc, bool ground) {
  if (DeviceContext* dc = LookupDc(hdc)) dc->ground = ground;
}

// Holds one outer call open, so that the drawing functions used meanwhile only raise and lower the
// depth. A bad handle makes the batch do nothing. The DC must outlive the batch, which keeps a
// plain pointer to it.
DrawingBatch::DrawingBatch(HDC hdc) : dc_(LookupDc(hdc)) { BeginDrawingCall(dc_); }
DrawingBatch::~DrawingBatch() { EndDrawingCall(dc_); }

}  // namespace platform::gdi
