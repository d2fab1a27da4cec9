// Bitmap resources: bitmap bytes registered as RT_BITMAP come back from LoadBitmap and
// CBitmap::LoadBitmap as 24-bit bitmaps with the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/last_error.h"
#include "gdi/bmp_codec.h"
#include "gdi/gdi_object.h"
#include "ui/resources.h"

namespace {

// Little-endian bitmap bytes written field by field, independent of the codec under test.
class BmpBytes {
 public:
  BmpBytes(bool fileHeader, int width, int height, int bits, std::vector<uint32_t> palette,
           uint32_t compression = 0)
      : width_(width), height_(height), bits_(bits) {
    if (fileHeader) {
      Put16('B' | 'M' << 8);  // "BM"
      Put32(0);  // file size: readers do not need it
      Put32(0);
      Put32(14 + 40 + 4 * static_cast<uint32_t>(palette.size()));
    }
    Put32(40);
    Put32(static_cast<uint32_t>(width));
    Put32(static_cast<uint32_t>(height));
    Put16(1);
    Put16(static_cast<uint16_t>(bits));
    Put32(compression);
    Put32(0);
    Put32(0);
    Put32(0);
    Put32(static_cast<uint32_t>(palette.size()));
    Put32(0);
    for (uint32_t bgr : palette) Put32(bgr);
  }
  // One row of pixel values (indices, or 0xRRGGBB for 24 bits), in file order.
  BmpBytes& Row(const std::vector<uint32_t>& values) {
    std::vector<uint8_t> row(((static_cast<size_t>(width_) * bits_ + 31) / 32) * 4, 0);
    for (size_t x = 0; x < values.size(); ++x) {
      if (bits_ == 24) {
        row[3 * x] = static_cast<uint8_t>(values[x]);
        row[3 * x + 1] = static_cast<uint8_t>(values[x] >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(values[x] >> 16);
      } else {
        const size_t bit = x * static_cast<size_t>(bits_);
        row[bit / 8] |= static_cast<uint8_t>(values[x] << (8 - bits_ - bit % 8));
      }
    }
    bytes.insert(bytes.end(), row.begin(), row.end());
    return *this;
  }
  std::vector<uint8_t> bytes;

 private:
  void Put16(uint16_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)}); }
  void Put32(uint32_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
  int width_, height_, bits_;
};

// The colour of pixel (x, y), y from the top, read through a memory DC.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

void Register(UINT id, const std::vector<uint8_t>& bytes) {
  platform::ui::RegisterResource(id, RT_BITMAP, bytes.data(), bytes.size());
}

TEST(BitmapResources, EveryPixelDepthDecodesToTheSameColours) {
  // A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey. Rows are
  // stored bottom-up unless the height is negative.
  const COLORREF expected[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                   {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)}};
  const std::vector<uint32_t> palette{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};  // 0xRRGGBB
  struct Case {
    const char* name;
    UINT id;
    BmpBytes bmp;
  };
  std::vector<Case> cases{
      {"4-bit", 4201, BmpBytes(true, 3, 2, 4, palette).Row({3, 4, 5}).Row({0, 1, 2})},
      {"8-bit without file header", 4202, BmpBytes(false, 3, 2, 8, palette).Row({3, 4, 5}).Row({0, 1, 2})},
      {"24-bit", 4203,
       BmpBytes(true, 3, 2, 24, {}).Row({0xFFFFFF, 0x000000, 0x808080}).Row({0xFF0000, 0x00FF00, 0x0000FF})},
      {"24-bit top-down", 4204,
       BmpBytes(false, 3, -2, 24, {}).Row({0xFF0000, 0x00FF00, 0x0000FF}).Row({0xFFFFFF, 0x000000, 0x808080})},
  };
  for (const auto& c : cases) {
    Register(c.id, c.bmp.bytes);
    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(c.id));
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(SizeOf(bitmap).cx, 3) << c.name;
    EXPECT_EQ(SizeOf(bitmap).cy, 2) << c.name;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelOf(bitmap, x, y), expected[y][x]) << c.name << " " << x << "," << y;
    DeleteObject(bitmap);
  }
}

TEST(BitmapResources, OneBitPicturesUseTheirTwoColoursAcrossByteBoundaries) {
  // Ten pixels wide: the row spans two bytes, the pattern must not shift at the boundary.
  const std::vector<uint32_t> row{1, 0, 1, 1, 0, 0, 0, 0, 1, 0};
  Register(4205, BmpBytes(true, 10, 1, 1, {0x800000, 0xFFFF00}).Row(row).bytes);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(4205));
  for (int x = 0; x < 10; ++x)
    EXPECT_EQ(PixelOf(bitmap, x, 0), row[static_cast<size_t>(x)] ? RGB(255, 255, 0) : RGB(128, 0, 0)) << x;
}

TEST(BitmapResources, EncodedPicturesComeBackUnchanged) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 7, 5, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP drawn = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, drawn);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) SetPixel(dc, x, y, RGB(x * 30, y * 50, 200 - x * y * 5));
  SelectObject(dc, old);
  DeleteDC(dc);
  const platform::DibPixels pixels{7, 5, platform::DibPixels::DibStride(7), static_cast<BYTE*>(bits)};
  const std::vector<BYTE> file = platform::gdi::EncodeBmp(pixels);
  Register(4206, {file.begin(), file.end()});
  CBitmap loaded;
  ASSERT_TRUE(loaded.LoadBitmap(4206));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelOf(loaded, x, y), PixelOf(drawn, x, y)) << x << "," << y;
  DeleteObject(drawn);
}

TEST(BitmapResources, MissingOrUnreadableBitmapsGiveNoBitmapAndSayWhy) {
  std::vector<uint8_t> truncated = BmpBytes(true, 4, 4, 24, {}).Row({1, 2, 3, 4}).bytes;  // 3 rows short
  std::vector<uint8_t> runLength = BmpBytes(true, 2, 1, 8, {0, 0}, 1).Row({0, 1}).bytes;
  std::vector<uint8_t> badIndex = BmpBytes(true, 2, 1, 8, {0x000000, 0xFFFFFF}).Row({0, 7}).bytes;
  std::vector<uint8_t> noPixels = BmpBytes(true, 0, 0, 24, {}).bytes;
  std::vector<uint8_t> header(BmpBytes(true, 2, 2, 24, {}).bytes);
  header.resize(30);
  struct Case {
    const char* name;
    UINT id;
    std::vector<uint8_t> bytes;
  } cases[] = {{"rows cut short", 4211, truncated},
               {"run-length rows", 4212, runLength},
               {"index past the colour table", 4213, badIndex},
               {"no pixels", 4214, noPixels},
               {"header cut short", 4215, header}};
  for (const auto& c : cases) {
    Register(c.id, c.bytes);
    SetLastError(0);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(c.id)), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.name;
  }
  SetLastError(0);
  EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(4299)), nullptr);
  EXPECT_NE(GetLastError(), 0u);
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(4299));
  EXPECT_EQ(missing.m_hObject, nullptr);
}

}  // namespace
