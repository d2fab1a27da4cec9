#include "gdi/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/last_error.h"
#include "gdi/raster.h"

namespace platform::gdi {

bool RopUsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000u) != 0; }
bool RopUsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000u) != 0; }

namespace {

inline BYTE Ternary(BYTE table, BYTE p, BYTE s, BYTE d) {
  switch (table) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return static_cast<BYTE>(~d);
    case 0x33: return static_cast<BYTE>(~s);
    case 0x44: return s & static_cast<BYTE>(~d);
    case 0x11: return static_cast<BYTE>(~(s | d));
    case 0xBB: return static_cast<BYTE>(~s) | d;
    case 0xC0: return p & s;
    case 0xF0: return p;
    case 0x5A: return p ^ d;
    case 0x00: return 0;
    case 0xFF: return 0xFF;
    default: break;
  }
  BYTE out = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((table >> i) & 1)) continue;
    BYTE term = (i & 4) ? p : static_cast<BYTE>(~p);
    term &= (i & 2) ? s : static_cast<BYTE>(~s);
    term &= (i & 1) ? d : static_cast<BYTE>(~d);
    out |= term;
  }
  return out;
}

}  // namespace

BOOL Blit(DeviceContext* dst, int x, int y, int w, int h, DeviceContext* src, int sx, int sy, int sw, int sh,
          DWORD rop) {
  if (!dst || !dst->bitmap) return FALSE;
  const bool useSource = RopUsesSource(rop);
  if (useSource && (!src || !src->bitmap)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (w == 0 || h == 0 || (useSource && (sw == 0 || sh == 0))) return TRUE;
  const DrawingCall call(dst);
  // A negative extent on one side only mirrors the picture.
  bool mirrorX = false, mirrorY = false;
  if (w < 0) { x += w + 1; w = -w; mirrorX = !mirrorX; }
  if (h < 0) { y += h + 1; h = -h; mirrorY = !mirrorY; }
  if (sw < 0) { sx += sw + 1; sw = -sw; mirrorX = !mirrorX; }
  if (sh < 0) { sy += sh + 1; sh = -sh; mirrorY = !mirrorY; }

  const int dx0 = x + dst->origin.x, dy0 = y + dst->origin.y;
  RECT area = IntersectRects(dst->DeviceClip(), RECT{dx0, dy0, dx0 + w, dy0 + h});
  if (EmptyRect(area)) return TRUE;
  const DibPixels out = dst->Pixels();
  const bool dstMono = dst->Mono();

  // The pattern: the destination DC's brush (black when it has none).
  Bgr pat{0, 0, 0};
  if (RopUsesPattern(rop) && dst->brush && dst->brush->style != BS_NULL) pat = ToBgr(dst->brush->colour, dstMono);
  const BYTE table = static_cast<BYTE>((rop >> 16) & 0xFF);

  // Source pixels, with a private copy when source and target are the same surface.
  DibPixels in{};
  std::vector<BYTE> copy;
  int sx0 = 0, sy0 = 0;
  bool srcMono = false;
  Bgr monoBlack{0, 0, 0}, monoWhite{0xFF, 0xFF, 0xFF};
  BYTE keyB = 0, keyG = 0, keyR = 0;
  if (useSource) {
    in = src->Pixels();
    srcMono = src->Mono();
    sx0 = sx + src->origin.x;
    sy0 = sy + src->origin.y;
    if (src->bitmap == dst->bitmap) {
      copy.assign(in.bits, in.bits + static_cast<size_t>(in.stride) * static_cast<size_t>(in.height));
      in.bits = copy.data();
    }
    if (srcMono && !dstMono) {
      monoBlack = ToBgr(dst->textColour, false);
      monoWhite = ToBgr(dst->bkColour, false);
    }
    Bgr key = ToBgr(src->bkColour, false);
    keyB = key.b;
    keyG = key.g;
    keyR = key.r;
  }
  const bool convertToMono = useSource && !srcMono && dstMono;
  const bool convertFromMono = useSource && srcMono && !dstMono;
  const bool plainCopy = useSource && table == 0xCC && !convertToMono && !convertFromMono && !mirrorX && sw == w;

  // Source column of every target column.
  std::vector<int> columns;
  if (useSource) {
    columns.resize(static_cast<size_t>(area.right - area.left));
    for (int cx = area.left; cx < area.right; ++cx) {
      long long k = cx - dx0;
      if (mirrorX) k = w - 1 - k;
      columns[static_cast<size_t>(cx - area.left)] = sx0 + static_cast<int>((2 * k + 1) * sw / (2LL * w));
    }
  }

  // The rows of one part of the area (on the screen: each part of it that is seen).
  const auto transfer = [&](const RECT& part) {
    for (int cy = part.top; cy < part.bottom; ++cy) {
      BYTE* d = out.Pixel(part.left, cy);
      if (!useSource) {
        const BYTE pb[3] = {pat.b, pat.g, pat.r};
        for (int cx = part.left; cx < part.right; ++cx, d += 3)
          for (int c = 0; c < 3; ++c) d[c] = Ternary(table, pb[c], 0, d[c]);
        continue;
      }
      long long k = cy - dy0;
      if (mirrorY) k = h - 1 - k;
      const int srow = sy0 + static_cast<int>((2 * k + 1) * sh / (2LL * h));
      if (srow < 0 || srow >= in.height) continue;
      if (plainCopy) {
        // Straight row copy of the part that lies inside the source.
        int first = part.left, last = part.right;
        int s0 = columns[static_cast<size_t>(part.left - area.left)];
        if (s0 < 0) { first += -s0; s0 = 0; }
        if (s0 + (last - first) > in.width) last = first + std::max(0, in.width - s0);
        if (last > first) std::memmove(out.Pixel(first, cy), in.Pixel(s0, srow), static_cast<size_t>(last - first) * 3);
        continue;
      }
      const BYTE* srcRow = in.Pixel(0, srow);
      for (int cx = part.left; cx < part.right; ++cx, d += 3) {
        const int scol = columns[static_cast<size_t>(cx - area.left)];
        if (scol < 0 || scol >= in.width) continue;
        const BYTE* s = srcRow + scol * 3;
        BYTE sb = s[0], sg = s[1], sr = s[2];
        if (convertToMono) {
          sb = sg = sr = (sb == keyB && sg == keyG && sr == keyR) ? 0xFF : 0x00;
        } else if (convertFromMono) {
          const Bgr& m = sb ? monoWhite : monoBlack;
          sb = m.b;
          sg = m.g;
          sr = m.r;
        }
        d[0] = Ternary(table, pat.b, sb, d[0]);
        d[1] = Ternary(table, pat.g, sg, d[1]);
        d[2] = Ternary(table, pat.r, sr, d[2]);
      }
    }
  };
  dst->ForEachDrawable(area, transfer);
  return TRUE;
}

}  // namespace platform::gdi
