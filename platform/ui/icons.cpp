/*
 * Keeps icons as plain arrays of colour and alpha and converts between them and icon files,
 * bitmaps and drawn art. Resources pass through DecodeIconFile, DecodeImage and Scaled;
 * EncodeIconFile goes the other way. New records enter the live set through Adopt, or through
 * LoadIcon for shared icons, and functions that take a handle check it with Record or against the
 * live set before using its pixels. DestroyIcon moves a record from the live set to the retired
 * one. A single mutex guards both sets and the shared icon map.
 */
#include "ui/icons.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "base/last_error.h"
#include "base/little_endian.h"
#include "gdi/gdi_api.h"
#include "gdi/surface.h"

// The icon record. Its layout is shared by every copy of this layer in the process (each
// library links its own), so a copy draws icons another made: `tag` marks a live record.
struct HICON__ {
  uint32_t tag = 0;
  // FALSE for a cursor, whose hot spot comes from its maker instead of the centre.
  BOOL isIcon = TRUE;
  DWORD hotX = 0;
  DWORD hotY = 0;
  // Set for icons owned by the shared map; DestroyIcon leaves them alive.
  bool shared = false;
  platform::ui::IconPixels pixels;
};

namespace platform::ui {
namespace {

constexpr uint32_t kLiveTag = 0x4E4F4349;  // "ICON"
constexpr int kMaxIconSide = 256;

// The mutex is not recursive: code that holds it must not call IsIcon, Record or Adopt, which lock
// it themselves. Like the containers below it is never deleted, so it can still be used while
// static objects are destroyed at exit.
std::mutex& Lock() {
  static auto* m = new std::mutex;
  return *m;
}
// Icons this copy made and still holds.
std::set<HICON>& Live() {
  static auto* s = new std::set<HICON>;
  return *s;
}
// Destroyed records are kept (their pixels freed, their tag cleared), so that a stale
// handle is recognised as dead instead of being read after it was freed.
std::set<HICON>& Retired() {
  static auto* s = new std::set<HICON>;
  return *s;
}
// Shared icons loaded from resources, by resource and size.
std::map<std::pair<HRSRC, int>, HICON>& SharedIcons() {
  static auto* m = new std::map<std::pair<HRSRC, int>, HICON>;
  return *m;
}

// The record is completed before it joins the live set, so no other thread finds it there half
// filled. The caller must not hold the lock.
HICON Adopt(IconPixels pixels, BOOL isIcon, DWORD hotX, DWORD hotY) {
  auto* icon = new HICON__;
  icon->tag = kLiveTag;
  icon->isIcon = isIcon;
  icon->hotX = hotX;
  icon->hotY = hotY;
  icon->pixels = std::move(pixels);
  std::lock_guard<std::mutex> lock(Lock());
  Live().insert(icon);
  return icon;
}

// Both arrays must hold exactly width x height entries, because drawing and encoding index them
// without further checks.
bool Consistent(const IconPixels& p) {
  const size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  return p.width > 0 && p.height > 0 && p.width <= kMaxIconSide && p.height <= kMaxIconSide && p.colour.size() == n &&
         p.alpha.size() == n;
}

// The result points at the record itself, whose pixels last until DestroyIcon; on failure the last
// error is set.
const HICON__* Record(HICON icon) {
  if (!IsIcon(icon)) {
    SetLastError(ERROR_INVALID_ICON_HANDLE);
    return nullptr;
  }
  return icon;
}

uint32_t U32(const BYTE* p) { return GetLE32(p); }
uint16_t U16(const BYTE* p) { return GetLE16(p); }
void Put32(std::vector<BYTE>& out, uint32_t v) { PutLE32(out, v); }
void Put16(std::vector<BYTE>& out, uint16_t v) { PutLE16(out, v); }

// One image of an icon file: an info header whose height counts the picture and its mask,
// the colour table, the picture rows and the mask rows, all bottom-up.
bool DecodeImage(const BYTE* p, size_t size, IconPixels& out) {
  // The fixed fields read below lie within the first 40 bytes.
  if (size < 40) return false;
  const uint32_t header = U32(p);
  const int32_t width = static_cast<int32_t>(U32(p + 4));
  // A 32 x 32 image stores 64 here, for the picture and its mask. Odd values are refused, and so
  // are negative ones, which would mean rows stored from the top down.
  const int32_t doubled = static_cast<int32_t>(U32(p + 8));
  const int bits = U16(p + 14);
  uint32_t colours = U32(p + 32);
  if (header < 40 || header > size || U16(p + 12) != 1 || U32(p + 16) != BI_RGB) return false;
  // The limit on both sides also keeps the size calculations below small.
  if (width <= 0 || width > kMaxIconSide || doubled <= 0 || doubled % 2 || doubled / 2 > kMaxIconSide) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const int height = doubled / 2;
  if (bits <= 8) {
    // A count of 0 stands for a full table: 16 entries at 4 bits.
    if (colours == 0) colours = 1u << bits;
    if (colours > (1u << bits)) return false;
  } else {
    colours = 0;
  }
  // Rows are padded to whole groups of 4 bytes. At 17 pixels and 4 bits a row has 68 bits and
  // takes 12 bytes; its mask row has 17 bits and takes 4.
  const size_t xorRow = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t andRow = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const size_t xorAt = header + 4 * static_cast<size_t>(colours);
  const size_t andAt = xorAt + xorRow * static_cast<size_t>(height);
  if (andAt > size) return false;
  // A 32-bit picture may come without its mask: its alpha says all.
  const bool hasMask = andAt + andRow * static_cast<size_t>(height) <= size;
  if (!hasMask && bits != 32) return false;
  out.width = width;
  out.height = height;
  out.colour.assign(static_cast<size_t>(width) * height, 0);
  out.alpha.assign(out.colour.size(), 255);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // Row 0 of the result is the last one stored. `maskRow` is read in this loop just for depths
    // below 32 bits, where the mask is known to be present.
    const BYTE* row = p + xorAt + xorRow * static_cast<size_t>(height - 1 - y);
    const BYTE* maskRow = p + andAt + andRow * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      const BYTE* bgr = nullptr;
      if (bits >= 24) {
        bgr = row + x * (bits / 8);
        if (bits == 32) {
          out.alpha[at] = bgr[3];
          anyAlpha = anyAlpha || bgr[3] != 0;
        }
      } else {
        const size_t bit = static_cast<size_t>(x) * bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 starts at bit 8 and is
        // shifted down by 4 from byte 1, while pixel 3 is the low half of the same byte.
        const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A table may be shorter than the depth allows, so an index beyond it would read picture
        // bytes as a colour.
        if (index >= colours) return false;
        bgr = p + header + 4 * index;
      }
      // The file stores blue, green, red.
      out.colour[at] = RGB(bgr[2], bgr[1], bgr[0]);
      if (bits != 32 && (maskRow[x / 8] >> (7 - x % 8)) & 1) out.alpha[at] = 0;
    }
  }
  // A 32-bit picture with no alpha at all is an opaque picture with a mask.
  if (bits == 32 && !anyAlpha) {
    // The alpha read so far is all zero and would hide the picture, so it is rebuilt from the
    // mask; without a mask every pixel becomes opaque.
    for (int y = 0; y < height; ++y) {
      const BYTE* maskRow = p + andAt + andRow * static_cast<size_t>(height - 1 - y);
      for (int x = 0; x < width; ++x)
        out.alpha[static_cast<size_t>(y) * width + x] = hasMask && (maskRow[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    }
  }
  return true;
}

// The image of the icon file nearest to cx x cy (the deepest colours among equals); cx 0
// takes the first image.
bool DecodeIconFile(const BYTE* p, size_t size, int cx, int cy, IconPixels& out) {
  // The file starts with a zero word, the type 1 for icons and the image count, followed by 16
  // bytes for each image.
  if (!p || size < 6 || U16(p) != 0 || U16(p + 2) != 1) return false;
  const size_t count = U16(p + 4);
  if (count == 0 || size < 6 + 16 * count) return false;
  // `count` is no valid index, so it marks that nothing has been picked yet.
  size_t best = count;
  long bestScore = 0;
  for (size_t i = 0; i < count; ++i) {
    const BYTE* e = p + 6 + 16 * i;
    // A side of 256 does not fit in the byte and is stored as 0.
    const int w = e[0] ? e[0] : 256;
    const int h = e[1] ? e[1] : 256;
    // The lowest score wins. Each pixel of size difference weighs 64, more than a depth of 32 bits
    // can make up for. Looking for 32 x 32, an exact image scores -8 at 8 bits and -32 at 32 bits,
    // while 33 x 32 at 32 bits scores 32.
    const long score = cx <= 0 ? static_cast<long>(i) : (std::abs(w - cx) + std::abs(h - cy)) * 64L - U16(e + 6);
    if (best == count || score < bestScore) best = i, bestScore = score;
  }
  const BYTE* e = p + 6 + 16 * best;
  const size_t length = U32(e + 8);
  const size_t offset = U32(e + 12);
  // Subtracting after the first test avoids a sum of offset and length that could wrap round.
  if (offset > size || length > size - offset) return false;
  return DecodeImage(p + offset, length, out);
}

// Takes the nearest source pixel without smoothing: going from 32 to 16, column 5 copies column
// 10.
IconPixels Scaled(const IconPixels& in, int cx, int cy) {
  if (cx == in.width && cy == in.height) return in;
  IconPixels out;
  out.width = cx;
  out.height = cy;
  out.colour.resize(static_cast<size_t>(cx) * cy);
  out.alpha.resize(out.colour.size());
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      const size_t from = static_cast<size_t>(y * in.height / cy) * in.width + x * in.width / cx;
      out.colour[static_cast<size_t>(y) * cx + x] = in.colour[from];
      out.alpha[static_cast<size_t>(y) * cx + x] = in.alpha[from];
    }
  return out;
}

// The pixels of icon group resource `name` at cx x cy (0: the first image's own size).
bool LoadIconPixels(LPCTSTR name, int cx, int cy, IconPixels& out, HRSRC* found = nullptr) {
  HRSRC resource = FindResource(nullptr, name, RT_GROUP_ICON);
  // Reported even when decoding fails later; LoadIcon uses it as part of its key.
  if (found) *found = resource;
  if (!resource) return false;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
  if (!DecodeIconFile(bytes, SizeofResource(nullptr, resource), cx, cy, out)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  // The file may hold no image of the requested size, so the nearest one is brought to it here.
  if (cx > 0 && cy > 0) out = Scaled(out, cx, cy);
  return true;
}

HBITMAP NewBitmap(int width, int height, UINT bits) { return CreateBitmap(width, height, 1, bits, nullptr); }

// The view refers to the bitmap's own pixels and is no copy; GetIconInfo writes through it.
bool ReadBitmap(HBITMAP bitmap, DibPixels& view) {
  view = platform::gdi::PixelsOf(bitmap);
  return view.bits && view.width > 0 && view.height > 0;
}

// Alpha 255 gives `over` and 0 gives `under`; adding 127 rounds to the nearest value. A channel of
// 200 over 100 at alpha 128 gives 38427 / 255, which is 150.
COLORREF Blend(COLORREF over, COLORREF under, int alpha) {
  auto mix = [&](int a, int b) { return static_cast<BYTE>((a * alpha + b * (255 - alpha) + 127) / 255); };
  return RGB(mix(GetRValue(over), GetRValue(under)), mix(GetGValue(over), GetGValue(under)),
             mix(GetBValue(over), GetBValue(under)));
}

}  // namespace

// The two sets are asked first, and the tag is read just for a handle in neither. A nonnull handle
// must therefore be a record that some copy of this layer made.
bool IsIcon(HICON icon) {
  if (!icon) return false;
  std::lock_guard<std::mutex> lock(Lock());
  if (Live().count(icon)) return true;
  if (Retired().count(icon)) return false;
  // Made by another copy of this layer.
  return icon->tag == kLiveTag;
}

bool GetIconPixels(HICON icon, IconPixels& pixels) {
  const HICON__* r = Record(icon);
  if (!r) return false;
  pixels = r->pixels;
  return true;
}

HICON CreateIconFromPixels(const IconPixels& pixels) {
  if (!Consistent(pixels)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Adopt(pixels, TRUE, static_cast<DWORD>(pixels.width / 2), static_cast<DWORD>(pixels.height / 2));
}

// Makes a separate icon with the same alpha and hot spot, so the shape stays and the source is
// unchanged.
HICON CreateGreyedIcon(HICON icon) {
  const HICON__* r = Record(icon);
  if (!r) return nullptr;
  IconPixels grey = r->pixels;
  for (COLORREF& c : grey.colour) {
    if ((c & 0xFFFFFF) == 0) continue;
    // Weighted brightness, rounded: pure red becomes 76 in all three channels.
    const BYTE y = static_cast<BYTE>(
        std::min(255.0, 0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c) + 0.5));
    c = RGB(y, y, y);
  }
  return Adopt(std::move(grey), r->isIcon, r->hotX, r->hotY);
}

HICON RenderIcon(int size, const std::function<void(HDC dc, int side)>& draw) {
  if (size <= 0 || size > kMaxIconSide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // At least four samples a side per pixel, and a canvas of at least 128 pixels.
  const int factor = std::max(4, (128 + size - 1) / size);
  // Size 16 gets a factor of 8 and a canvas of 128; size 48 gets the minimum factor of 4 and a
  // canvas of 192.
  const int side = size * factor;
  void* bits = nullptr;
  HBITMAP canvas = platform::gdi::CreateDib24(side, side, &bits);
  if (!canvas) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  // This colour marks untouched canvas. Whatever `draw` paints in exactly this colour comes out
  // transparent.
  HBRUSH background = CreateSolidBrush(kArtBackground);
  RECT all{0, 0, side, side};
  FillRect(dc, &all, background);
  DeleteObject(background);
  draw(dc, side);
  // The canvas is taken out of the DC before its pixels are read and before it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DibPixels view = platform::gdi::PixelsOf(canvas);
  IconPixels out;
  out.width = out.height = size;
  out.colour.resize(static_cast<size_t>(size) * size);
  out.alpha.resize(out.colour.size());
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sums up the covered samples alone, so the background colour does not bleed into the edges;
      // the share of covered samples becomes the alpha. With a factor of 8, 16 covered samples out
      // of 64 give 63.
      long r = 0, g = 0, b = 0, n = 0;
      for (int sy = 0; sy < factor; ++sy)
        for (int sx = 0; sx < factor; ++sx) {
          const BYTE* p = view.Pixel(x * factor + sx, y * factor + sy);
          if (RGB(p[2], p[1], p[0]) == kArtBackground) continue;
          b += p[0], g += p[1], r += p[2], ++n;
        }
      const size_t at = static_cast<size_t>(y) * size + x;
      out.alpha[at] = static_cast<BYTE>(n * 255 / (factor * factor));
      // A pixel without covered samples keeps colour 0, which also avoids dividing by zero.
      if (n) out.colour[at] = RGB(r / n, g / n, b / n);
    }
  DeleteObject(canvas);
  return CreateIconFromPixels(out);
}

ArtPainter::ArtPainter(HDC dc, int side)
    : dc_(dc), side_(side), oldBrush_(GetCurrentObject(dc, OBJ_BRUSH)), oldPen_(GetCurrentObject(dc, OBJ_PEN)) {}

// The old brush and pen go back first, because GDI objects must not be deleted while they are
// selected into a DC.
ArtPainter::~ArtPainter() {
  SelectObject(dc_, oldBrush_);
  SelectObject(dc_, oldPen_);
  for (HGDIOBJ o : made_) DeleteObject(o);
}

ArtPainter& ArtPainter::Fill(COLORREF colour) {
  // Earlier brushes stay in `made_` until the destructor, so changing colours in the middle of a
  // drawing needs no clean-up by the caller.
  made_.push_back(CreateSolidBrush(colour));
  SelectObject(dc_, made_.back());
  return *this;
}

ArtPainter& ArtPainter::Outline(int width, COLORREF colour) {
  // The scaled width is held to at least one pixel.
  made_.push_back(CreatePen(PS_SOLID, std::max(1, At(width)), colour));
  SelectObject(dc_, made_.back());
  return *this;
}

ArtPainter& ArtPainter::NoOutline() {
  // A stock pen is not ours to delete, so it is not added to `made_`.
  SelectObject(dc_, GetStockObject(NULL_PEN));
  return *this;
}

std::vector<POINT> ArtPainter::Scaled(std::initializer_list<POINT> points) const {
  std::vector<POINT> out;
  for (POINT p : points) out.push_back({At(p.x), At(p.y)});
  return out;
}

// The member hides the GDI function of the same name, hence the leading :: in the call; the other
// shapes below do the same.
void ArtPainter::Polygon(std::initializer_list<POINT> points) {
  const std::vector<POINT> p = Scaled(points);
  ::Polygon(dc_, p.data(), static_cast<int>(p.size()));
}

void ArtPainter::Polyline(std::initializer_list<POINT> points) {
  const std::vector<POINT> p = Scaled(points);
  ::Polyline(dc_, p.data(), static_cast<int>(p.size()));
}

void ArtPainter::Ellipse(int left, int top, int right, int bottom) {
  ::Ellipse(dc_, At(left), At(top), At(right), At(bottom));
}

void ArtPainter::Rectangle(int left, int top, int right, int bottom) {
  ::Rectangle(dc_, At(left), At(top), At(right), At(bottom));
}

// Writes each image at 32 bits with a mask, in the layout DecodeImage reads. Handles that are not
// live icons are left out, so the file may hold fewer images than were passed.
std::vector<BYTE> EncodeIconFile(const std::vector<HICON>& images) {
  std::vector<IconPixels> pictures;
  for (HICON icon : images) {
    IconPixels p;
    if (GetIconPixels(icon, p)) pictures.push_back(std::move(p));
  }
  std::vector<std::vector<BYTE>> bodies;
  for (const IconPixels& p : pictures) {
    std::vector<BYTE> body;
    const size_t andRow = ((static_cast<size_t>(p.width) + 31) / 32) * 4;
    // Picture and mask without the header: 32 x 32 takes 4096 + 128 = 4224 bytes.
    const uint32_t imageBytes = static_cast<uint32_t>(4 * p.width * p.height + andRow * p.height);
    Put32(body, 40);
    Put32(body, static_cast<uint32_t>(p.width));
    // The height counts the picture and the mask, so it is doubled.
    Put32(body, static_cast<uint32_t>(2 * p.height));
    Put16(body, 1);
    Put16(body, 32);
    Put32(body, BI_RGB);
    Put32(body, imageBytes);
    for (int i = 0; i < 4; ++i) Put32(body, 0);
    for (int y = p.height - 1; y >= 0; --y)
      for (int x = 0; x < p.width; ++x) {
        const size_t at = static_cast<size_t>(y) * p.width + x;
        const COLORREF c = p.colour[at];
        body.insert(body.end(), {GetBValue(c), GetGValue(c), GetRValue(c), p.alpha[at]});
      }
    // The mask repeats what the alpha says for readers that ignore alpha. It has one bit per
    // pixel, so only fully transparent pixels are marked and partly transparent ones count as
    // visible.
    for (int y = p.height - 1; y >= 0; --y) {
      std::vector<BYTE> row(andRow, 0);
      for (int x = 0; x < p.width; ++x)
        if (p.alpha[static_cast<size_t>(y) * p.width + x] == 0) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      body.insert(body.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(body));
  }
  std::vector<BYTE> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(bodies.size()));
  // Images start after the 6-byte header and all directory entries. With two images the first
  // begins at 38, and if its body takes 4264 bytes the second begins at 4302.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) {
    out.push_back(static_cast<BYTE>(pictures[i].width & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<BYTE>(pictures[i].height & 0xFF));
    out.push_back(0);  // no colour table
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<uint32_t>(bodies[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  // The bodies must follow in directory order, since the offsets were added up that way.
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The resource holds a complete icon file, which is the form LoadIconPixels decodes.
void RegisterIconResource(UINT id, const std::vector<HICON>& images) {
  const std::vector<BYTE> bytes = EncodeIconFile(images);
  RegisterResource(id, RT_GROUP_ICON, bytes.data(), bytes.size());
}

// Sizes that fail to render are skipped. The rendered icons are temporary: their pixels are in the
// encoded file, so they can be destroyed at the end.
void RegisterDrawnIcon(UINT id, const std::function<void(HDC dc, int side)>& draw, std::initializer_list<int> sizes) {
  std::vector<HICON> images;
  for (int size : sizes)
    if (HICON image = RenderIcon(size, draw)) images.push_back(image);
  RegisterIconResource(id, images);
  for (HICON image : images) DestroyIcon(image);
}

}  // namespace platform::ui

using platform::ui::IconPixels;

// Repeated calls for one resource and size return the same handle. The pixels are decoded before
// the map is consulted, because that step also finds the resource for the key.
HICON LoadIcon(HINSTANCE, LPCTSTR name) {
  const int size = GetSystemMetrics(SM_CXICON);
  HRSRC resource = nullptr;
  IconPixels pixels;
  if (!platform::ui::LoadIconPixels(name, size, size, pixels, &resource)) return nullptr;
  std::lock_guard<std::mutex> lock(platform::ui::Lock());
  HICON& shared = platform::ui::SharedIcons()[{resource, size}];
  if (!shared) {
    // Built here and not through Adopt, which would lock the mutex already held.
    auto* icon = new HICON__;
    icon->tag = platform::ui::kLiveTag;
    icon->hotX = icon->hotY = static_cast<DWORD>(size / 2);
    icon->shared = true;
    icon->pixels = std::move(pixels);
    platform::ui::Live().insert(icon);
    shared = icon;
  }
  return shared;
}

HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type == IMAGE_BITMAP) return LoadBitmap(instance, name);
  if (type != IMAGE_ICON) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (flags & LR_DEFAULTSIZE) {
    if (cx == 0) cx = GetSystemMetrics(SM_CXICON);
    if (cy == 0) cy = GetSystemMetrics(SM_CYICON);
  }
  // If either side is still 0, both are dropped and the icon keeps the size of the file's first
  // image.
  if (cx == 0 || cy == 0) cx = cy = 0;
  // Sharing applies to the standard icon size; other sizes yield a new icon on each call, which
  // the caller destroys.
  if (flags & LR_SHARED && cx == GetSystemMetrics(SM_CXICON) && cy == cx) return LoadIcon(instance, name);
  IconPixels pixels;
  if (!platform::ui::LoadIconPixels(name, cx, cy, pixels)) return nullptr;
  return platform::ui::CreateIconFromPixels(pixels);
}

// Needs a colour bitmap; a mask is optional but must cover the colour bitmap. Without one, every
// pixel is opaque. The pixels are copied, so the caller's bitmaps are not tied to the icon.
HICON CreateIconIndirect(PICONINFO info) {
  platform::DibPixels colour, mask;
  if (!info || !info->hbmColor || !platform::ui::ReadBitmap(info->hbmColor, colour) ||
      (info->hbmMask && !platform::ui::ReadBitmap(info->hbmMask, mask)) ||
      (info->hbmMask && (mask.width < colour.width || mask.height < colour.height)) || colour.width > 256 ||
      colour.height > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  IconPixels pixels;
  pixels.width = colour.width;
  pixels.height = colour.height;
  for (int y = 0; y < colour.height; ++y)
    for (int x = 0; x < colour.width; ++x) {
      const BYTE* c = colour.Pixel(x, y);
      pixels.colour.push_back(RGB(c[2], c[1], c[0]));
      pixels.alpha.push_back(info->hbmMask && mask.Pixel(x, y)[0] ? 0 : 255);
    }
  const BOOL isIcon = info->fIcon;
  // An icon's hot spot is its centre whatever `info` says; a cursor keeps the one it was given.
  return platform::ui::Adopt(std::move(pixels), isIcon, isIcon ? static_cast<DWORD>(colour.width / 2) : info->xHotspot,
                             isIcon ? static_cast<DWORD>(colour.height / 2) : info->yHotspot);
}

// On success the caller owns both new bitmaps and must delete them. On failure any bitmap already
// made is deleted and `info` stays as it was.
BOOL GetIconInfo(HICON icon, PICONINFO info) {
  const HICON__* r = platform::ui::Record(icon);
  if (!r || !info) return FALSE;
  const IconPixels& p = r->pixels;
  HBITMAP colour = platform::ui::NewBitmap(p.width, p.height, 24);
  HBITMAP mask = platform::ui::NewBitmap(p.width, p.height, 1);
  platform::DibPixels c, m;
  if (!colour || !mask || !platform::ui::ReadBitmap(colour, c) || !platform::ui::ReadBitmap(mask, m)) {
    if (colour) DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return FALSE;
  }
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const size_t at = static_cast<size_t>(y) * p.width + x;
      // Transparent pixels are black, so that the usual way of drawing, mask by AND and colour by
      // XOR, leaves the background unchanged there.
      const COLORREF shown = p.alpha[at] ? p.colour[at] : 0;
      BYTE* cp = c.Pixel(x, y);
      cp[0] = GetBValue(shown), cp[1] = GetGValue(shown), cp[2] = GetRValue(shown);
      BYTE* mp = m.Pixel(x, y);
      // A one-bit mask cannot hold partial alpha: 1 counts as visible just like 255.
      mp[0] = mp[1] = mp[2] = p.alpha[at] ? 0 : 0xFF;
    }
  info->fIcon = r->isIcon;
  info->xHotspot = r->hotX;
  info->yHotspot = r->hotY;
  info->hbmColor = colour;
  info->hbmMask = mask;
  return TRUE;
}

// The copy is not shared even if its source is, so DestroyIcon really removes it.
HICON CopyIcon(HICON icon) {
  const HICON__* r = platform::ui::Record(icon);
  if (!r) return nullptr;
  return platform::ui::Adopt(r->pixels, r->isIcon, r->hotX, r->hotY);
}

BOOL DestroyIcon(HICON icon) {
  // Held from the check to the retirement, so that two threads destroying the same icon cannot
  // both succeed.
  std::lock_guard<std::mutex> lock(platform::ui::Lock());
  if (!icon || !platform::ui::Live().count(icon)) {
    // Another copy's icons are that copy's to destroy.
    SetLastError(ERROR_INVALID_ICON_HANDLE);
    return FALSE;
  }
  // Reports success but keeps the icon, since the shared map still hands out this handle.
  if (icon->shared) return TRUE;
  platform::ui::Live().erase(icon);
  // A cleared tag is how other copies of this layer, which cannot see this retired set, recognise
  // the handle as dead.
  icon->tag = 0;
  icon->pixels = IconPixels{};
  platform::ui::Retired().insert(icon);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
  const HICON__* r = platform::ui::Record(icon);
  if (!r || !dc || cx < 0 || cy < 0) return FALSE;
  // A zero side means the icon's own size, or the system's with DI_DEFAULTSIZE; each side is
  // decided separately.
  if (cx == 0) cx = flags & DI_DEFAULTSIZE ? GetSystemMetrics(SM_CXICON) : r->pixels.width;
  if (cy == 0) cy = flags & DI_DEFAULTSIZE ? GetSystemMetrics(SM_CYICON) : r->pixels.height;
  const IconPixels p = platform::ui::Scaled(r->pixels, cx, cy);
  // Flags that name neither the mask nor the image are taken as a normal drawing.
  const UINT what = (flags & DI_NORMAL) ? (flags & DI_NORMAL) : DI_NORMAL;
  // Pixel by pixel, but one drawing on the screen: the window's visible region is worked
  // out once.
  const platform::gdi::DrawingBatch batch(dc);
  for (int py = 0; py < cy; ++py)
    for (int px = 0; px < cx; ++px) {
      const size_t at = static_cast<size_t>(py) * cx + px;
      const int alpha = p.alpha[at];
      if (what == DI_MASK) {
        SetPixel(dc, x + px, y + py, alpha ? RGB(0, 0, 0) : RGB(255, 255, 255));
      } else if (what == DI_IMAGE) {
        // Without the mask there is no background to mix with, so partly transparent pixels fade
        // towards black.
        SetPixel(dc, x + px, y + py, platform::ui::Blend(p.colour[at], RGB(0, 0, 0), alpha));
      } else if (alpha == 255) {
        SetPixel(dc, x + px, y + py, p.colour[at]);
      } else if (alpha) {
        // Blending needs the colour already there. Where the DC cannot supply one, for instance
        // outside its clip region, the pixel is skipped.
        const COLORREF under = GetPixel(dc, x + px, y + py);
        if (under != CLR_INVALID) SetPixel(dc, x + px, y + py, platform::ui::Blend(p.colour[at], under, alpha));
      }
    }
  return TRUE;
}
