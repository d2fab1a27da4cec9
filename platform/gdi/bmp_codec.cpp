#include "gdi/bmp_codec.h"

#include <cstring>

#include "base/last_error.h"
#include "base/little_endian.h"
#include "gdi/gdi_api.h"
#include "gdi/surface.h"

namespace platform::gdi {
namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr long kMaxSide = 16384;

uint32_t U32(const BYTE* p) { return GetLE32(p); }
uint16_t U16(const BYTE* p) { return GetLE16(p); }
void Put32(std::vector<BYTE>& out, uint32_t v) { PutLE32(out, v); }
void Put16(std::vector<BYTE>& out, uint16_t v) { PutLE16(out, v); }

HBITMAP Refuse() {
  SetLastError(ERROR_INVALID_DATA);
  return nullptr;
}

}  // namespace

HBITMAP CreateBitmapFromBmp(const void* data, size_t size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  if (!bytes) return Refuse();
  // A bitmap file carries a 14-byte header whose last field is the offset of the rows;
  // a resource starts directly with the info header and the rows follow the colour table.
  size_t info = 0;
  size_t rowsAt = 0;
  if (size >= kFileHeader && bytes[0] == 'B' && bytes[1] == 'M') {
    info = kFileHeader;
    rowsAt = U32(bytes + 10);
  }
  if (size < info + kInfoHeader) return Refuse();
  const BYTE* h = bytes + info;
  const uint32_t headerSize = U32(h);
  const long width = static_cast<int32_t>(U32(h + 4));
  const long rawHeight = static_cast<int32_t>(U32(h + 8));
  const int bits = U16(h + 14);
  const uint32_t compression = U32(h + 16);
  uint32_t colours = U32(h + 32);
  // 3 (bit fields) is allowed for 32-bit rows in the usual blue-green-red order.
  if (headerSize < kInfoHeader || U16(h + 12) != 1) return Refuse();
  if (!(compression == BI_RGB || (compression == 3 && bits == 32))) return Refuse();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return Refuse();
  const bool topDown = rawHeight < 0;
  const long height = topDown ? -rawHeight : rawHeight;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return Refuse();
  if (bits <= 8) {
    if (colours == 0) colours = 1u << bits;
    if (colours > (1u << bits)) return Refuse();
  } else {
    colours = 0;
  }
  const size_t table = info + headerSize + (compression == 3 && headerSize == kInfoHeader ? 12 : 0);
  if (table > size || (size - table) / 4 < colours) return Refuse();
  if (rowsAt == 0) rowsAt = table + 4 * static_cast<size_t>(colours);
  const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  if (rowsAt > size || (size - rowsAt) / rowBytes < static_cast<size_t>(height)) return Refuse();

  void* out = nullptr;
  HBITMAP bitmap = platform::gdi::CreateDib24(static_cast<int>(width), static_cast<int>(height), &out);
  if (!bitmap) return nullptr;
  DibPixels px{static_cast<int>(width), static_cast<int>(height), DibPixels::DibStride(static_cast<int>(width)),
               static_cast<BYTE*>(out)};
  const BYTE* palette = bytes + table;
  for (long y = 0; y < height; ++y) {
    const BYTE* row = bytes + rowsAt + rowBytes * static_cast<size_t>(topDown ? y : height - 1 - y);
    for (long x = 0; x < width; ++x) {
      BYTE* p = px.Pixel(static_cast<int>(x), static_cast<int>(y));
      if (bits >= 24) {
        std::memcpy(p, row + x * (bits / 8), 3);
        continue;
      }
      const long bit = x * bits;
      const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      if (index >= colours) {
        ::DeleteObject(bitmap);
        return Refuse();
      }
      std::memcpy(p, palette + 4 * index, 3);
    }
  }
  return bitmap;
}

std::vector<BYTE> EncodeBmp(const DibPixels& pixels) {
  const uint32_t rowBytes = static_cast<uint32_t>(DibPixels::DibStride(pixels.width));
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(pixels.height);
  std::vector<BYTE> out;
  out.reserve(kFileHeader + kInfoHeader + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(kFileHeader + kInfoHeader) + imageBytes);
  Put32(out, 0);
  Put32(out, kFileHeader + kInfoHeader);
  Put32(out, kInfoHeader);
  Put32(out, static_cast<uint32_t>(pixels.width));
  Put32(out, static_cast<uint32_t>(pixels.height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, BI_RGB);
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // Both are bottom-up with rows padded to 4 bytes: the rows go across as they are.
  const size_t stride = static_cast<size_t>(pixels.stride);
  for (int y = 0; y < pixels.height; ++y) {
    const BYTE* row = pixels.bits + stride * static_cast<size_t>(y);
    out.insert(out.end(), row, row + rowBytes);
  }
  return out;
}

}  // namespace platform::gdi
