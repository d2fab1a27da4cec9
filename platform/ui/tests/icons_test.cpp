// Icons: icon resources in the icon file format come back from LoadIcon/LoadImage with
// their transparency; icons draw, copy, grey and go into image lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/last_error.h"
#include "gdi/surface.h"
#include "image/png_writer.h"
#include "ui/icons.h"

namespace {

// Icon file bytes written field by field, independent of the encoder under test.
class IcoBytes {
 public:
  struct Image {
    int size;
    int bits;                        // 4 or 32
    std::vector<uint32_t> palette;   // 0xRRGGBB, 4-bit images only
    std::vector<uint32_t> pixels;    // top row first: indices, or 0xAARRGGBB
    std::vector<bool> transparent;   // the AND mask, top row first
  };
  explicit IcoBytes(const std::vector<Image>& images) {
    Put16(0), Put16(1), Put16(static_cast<uint16_t>(images.size()));
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& im : images) bodies.push_back(Body(im));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
      bytes.push_back(static_cast<uint8_t>(images[i].size));
      bytes.push_back(static_cast<uint8_t>(images[i].size));
      bytes.push_back(images[i].bits == 4 ? 16 : 0);
      bytes.push_back(0);
      Put16(1), Put16(static_cast<uint16_t>(images[i].bits));
      Put32(static_cast<uint32_t>(bodies[i].size())), Put32(offset);
      offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const auto& b : bodies) bytes.insert(bytes.end(), b.begin(), b.end());
  }
  std::vector<uint8_t> bytes;

 private:
  static void Put32To(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  }
  void Put16(uint16_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)}); }
  void Put32(uint32_t v) { Put32To(bytes, v); }
  static std::vector<uint8_t> Body(const Image& im) {
    std::vector<uint8_t> out;
    Put32To(out, 40), Put32To(out, static_cast<uint32_t>(im.size)), Put32To(out, static_cast<uint32_t>(2 * im.size));
    out.insert(out.end(), {1, 0, uint8_t(im.bits), 0});
    for (int i = 0; i < 4; ++i) Put32To(out, 0);  // compression, image size, resolution
    Put32To(out, static_cast<uint32_t>(im.palette.size()));
    Put32To(out, 0);
    for (uint32_t rgb : im.palette) Put32To(out, rgb);  // stored as blue, green, red, 0
    const size_t xorRow = ((static_cast<size_t>(im.size) * im.bits + 31) / 32) * 4;
    const size_t andRow = ((static_cast<size_t>(im.size) + 31) / 32) * 4;
    for (int y = im.size - 1; y >= 0; --y) {
      std::vector<uint8_t> row(xorRow, 0);
      for (int x = 0; x < im.size; ++x) {
        const uint32_t v = im.pixels[static_cast<size_t>(y * im.size + x)];
        if (im.bits == 32) {
          for (int k = 0; k < 4; ++k) row[4 * x + k] = uint8_t(v >> (8 * k));
        } else {
          row[x / 2] |= uint8_t(v << (x % 2 ? 0 : 4));
        }
      }
      out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = im.size - 1; y >= 0; --y) {
      std::vector<uint8_t> row(andRow, 0);
      for (int x = 0; x < im.size; ++x)
        if (im.transparent[static_cast<size_t>(y * im.size + x)]) row[x / 8] |= uint8_t(0x80 >> (x % 8));
      out.insert(out.end(), row.begin(), row.end());
    }
    return out;
  }
};

// A 16-pixel 4-bit image, red with a transparent left half, and a 32-pixel 32-bit image,
// blue with a half-transparent top row and a fully transparent left column.
IcoBytes TwoSizes() {
  IcoBytes::Image small{16, 4, {0x000000, 0xFF0000}, {}, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      small.pixels.push_back(x < 8 ? 0 : 1);
      small.transparent.push_back(x < 8);
    }
  IcoBytes::Image large{32, 32, {}, {}, {}};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t alpha = x == 0 ? 0 : y == 0 ? 0x80 : 0xFF;
      large.pixels.push_back(alpha << 24 | 0x0000FF);
      large.transparent.push_back(x == 0);
    }
  return IcoBytes({small, large});
}

// A white 40 x 40 surface with a DC on it.
struct Canvas {
  Canvas() {
    bitmap = platform::gdi::CreateDib24(40, 40);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old;
};

platform::ui::IconPixels Solid(int size, COLORREF colour, BYTE alpha) {
  platform::ui::IconPixels p;
  p.width = p.height = size;
  p.colour.assign(static_cast<size_t>(size * size), colour);
  p.alpha.assign(p.colour.size(), alpha);
  return p;
}

TEST(Icons, LoadIconPicksTheSystemSizeAndLoadImageTheAskedOne) {
  auto ico = TwoSizes().bytes;
  platform::ui::RegisterResource(5101, RT_GROUP_ICON, ico.data(), ico.size());

  HICON large = LoadIcon(nullptr, MAKEINTRESOURCE(5101));
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(LoadIcon(nullptr, L"#5101"), large) << "a loaded icon is shared";
  Canvas canvas;
  ASSERT_TRUE(DrawIcon(canvas.dc, 4, 4, large));
  EXPECT_EQ(canvas.At(4, 10), RGB(255, 255, 255)) << "transparent column";
  EXPECT_EQ(canvas.At(5, 10), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(5, 4), RGB(127, 127, 255)) << "half-transparent row blends";
  EXPECT_EQ(canvas.At(36, 10), RGB(255, 255, 255)) << "nothing beyond 32 pixels";

  auto small = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCE(5101), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(small, nullptr);
  platform::ui::IconPixels pixels;
  ASSERT_TRUE(platform::ui::GetIconPixels(small, pixels));
  EXPECT_EQ(pixels.width, 16);
  EXPECT_EQ(pixels.alpha[3], 0);
  EXPECT_EQ(pixels.alpha[12], 255);
  EXPECT_EQ(pixels.colour[12], RGB(255, 0, 0)) << "palette colour";
  EXPECT_TRUE(DestroyIcon(small));
  EXPECT_TRUE(DestroyIcon(large)) << "a shared icon is left alone";
  EXPECT_TRUE(platform::ui::IsIcon(large));
}

TEST(Icons, MissingOrBrokenResourcesFailWithTheReason) {
  std::vector<uint8_t> truncated = TwoSizes().bytes;
  truncated.resize(truncated.size() - 600);  // the 32-bit image runs past the end
  platform::ui::RegisterResource(5102, RT_GROUP_ICON, truncated.data(), truncated.size());
  const char notIcon[] = "BM not an icon";
  platform::ui::RegisterResource(5103, RT_GROUP_ICON, notIcon, sizeof notIcon);
  struct Case {
    UINT id;
    DWORD error;
  } cases[] = {{5199, ERROR_RESOURCE_NAME_NOT_FOUND}, {5102, ERROR_INVALID_DATA}, {5103, ERROR_INVALID_DATA}};
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(c.id)), nullptr) << c.id;
    EXPECT_EQ(GetLastError(), c.error) << c.id;
  }
}

TEST(Icons, DrawIconExDrawsMaskImageOrBothAtAnySize) {
  platform::ui::IconPixels p = Solid(4, RGB(0, 200, 0), 255);
  p.alpha[0] = 0;  // top-left pixel transparent
  HICON icon = platform::ui::CreateIconFromPixels(p);
  ASSERT_NE(icon, nullptr);
  struct Case {
    UINT flags;
    COLORREF corner, inside;
  } cases[] = {{DI_NORMAL, RGB(255, 255, 255), RGB(0, 200, 0)},
               {DI_IMAGE, RGB(0, 0, 0), RGB(0, 200, 0)},
               {DI_MASK, RGB(255, 255, 255), RGB(0, 0, 0)}};
  for (const auto& c : cases) {
    Canvas canvas;
    ASSERT_TRUE(DrawIconEx(canvas.dc, 10, 10, icon, 8, 8, 0, nullptr, c.flags));
    EXPECT_EQ(canvas.At(11, 11), c.corner) << c.flags << ": the transparent pixel doubled";
    EXPECT_EQ(canvas.At(12, 11), c.inside) << c.flags;
    EXPECT_EQ(canvas.At(17, 17), c.inside) << c.flags;
    EXPECT_EQ(canvas.At(18, 18), RGB(255, 255, 255)) << c.flags << ": scaled to 8 pixels, no more";
  }
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  Canvas canvas;
  EXPECT_FALSE(DrawIcon(canvas.dc, 0, 0, icon)) << "a destroyed icon";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ICON_HANDLE));
}

TEST(Icons, GreyedCopyTakesTheLuminanceAndKeepsBlackAndTransparency) {
  platform::ui::IconPixels p = Solid(2, RGB(200, 100, 50), 255);
  p.colour[1] = RGB(0, 0, 0);
  p.colour[2] = RGB(0, 0, 255);
  p.alpha[3] = 0;
  HICON icon = platform::ui::CreateIconFromPixels(p);
  HICON grey = platform::ui::CreateGreyedIcon(icon);
  platform::ui::IconPixels g;
  ASSERT_TRUE(platform::ui::GetIconPixels(grey, g));
  // 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2; blue alone: 29.07.
  EXPECT_EQ(g.colour[0], RGB(124, 124, 124));
  EXPECT_EQ(g.colour[1], RGB(0, 0, 0));
  EXPECT_EQ(g.colour[2], RGB(29, 29, 29));
  EXPECT_EQ(g.alpha, p.alpha);
  platform::ui::IconPixels original;
  ASSERT_TRUE(platform::ui::GetIconPixels(icon, original));
  EXPECT_EQ(original.colour, p.colour) << "the original stays in colour";
  EXPECT_EQ(platform::ui::CreateGreyedIcon(nullptr), nullptr);
  DestroyIcon(icon);
  DestroyIcon(grey);
}

TEST(Icons, IconInfoAndIndirectCreationRoundTrip) {
  platform::ui::IconPixels p = Solid(6, RGB(10, 20, 30), 255);
  p.alpha[7] = 0;
  HICON icon = platform::ui::CreateIconFromPixels(p);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 3u) << "installers size icons by twice the hot spot";
  EXPECT_EQ(info.yHotspot, 3u);
  HICON copy = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  platform::ui::IconPixels back;
  ASSERT_TRUE(platform::ui::GetIconPixels(copy, back));
  EXPECT_EQ(back.alpha, p.alpha);
  EXPECT_EQ(back.colour[0], RGB(10, 20, 30));
  ICONINFO none{};
  EXPECT_EQ(CreateIconIndirect(&none), nullptr) << "no colour bitmap";
  DestroyIcon(icon);
  DestroyIcon(copy);
}

TEST(Icons, ImageListsTakeIconsAtTheListSizeWithTheirTransparency) {
  platform::ui::IconPixels p = Solid(32, RGB(200, 0, 0), 255);
  for (int x = 0; x < 32; ++x) p.alpha[static_cast<size_t>(x)] = 0;  // top row
  HICON icon = platform::ui::CreateIconFromPixels(p);
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
  EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
  EXPECT_EQ(ImageList_AddIcon(list, icon), 1);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 5, icon), -1);
  EXPECT_EQ(ImageList_AddIcon(list, nullptr), -1);
  Canvas canvas;
  ASSERT_TRUE(ImageList_Draw(list, 1, canvas.dc, 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(canvas.At(5, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(5, 1), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(16, 5), RGB(255, 255, 255));
  HICON back = ImageList_GetIcon(list, 0, ILD_NORMAL);
  platform::ui::IconPixels b;
  ASSERT_TRUE(platform::ui::GetIconPixels(back, b));
  EXPECT_EQ(b.width, 16);
  EXPECT_EQ(b.alpha[0], 0);
  EXPECT_EQ(b.alpha[16], 255);
  DestroyIcon(back);
  DestroyIcon(icon);
  ImageList_Destroy(list);
}

// A sample drawn in code: a yellow disc with a black stroke across it.
void DrawSample(HDC dc, int side) {
  HBRUSH brush = CreateSolidBrush(RGB(240, 200, 0));
  HPEN pen = CreatePen(PS_SOLID, side / 16, RGB(0, 0, 0));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Ellipse(dc, side / 8, side / 8, side * 7 / 8, side * 7 / 8);
  MoveToEx(dc, side / 4, side / 2, nullptr);
  LineTo(dc, side * 3 / 4, side / 2);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

TEST(Icons, ArtworkRendersSmoothRegistersAndLoadsBackNormalAndGreyed) {
  HICON big = platform::ui::RenderIcon(32, DrawSample);
  HICON little = platform::ui::RenderIcon(16, DrawSample);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(little, nullptr);
  platform::ui::IconPixels p;
  ASSERT_TRUE(platform::ui::GetIconPixels(big, p));
  EXPECT_EQ(p.alpha[0], 0) << "corner outside the disc";
  EXPECT_EQ(p.alpha[16 * 32 + 16], 255);
  bool partial = false;
  for (BYTE a : p.alpha) partial = partial || (a > 0 && a < 255);
  EXPECT_TRUE(partial) << "the disc's edge is smoothed";

  platform::ui::RegisterIconResource(5104, {big, little});
  auto loadedSmall = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCE(5104), IMAGE_ICON, 16, 16, 0));
  platform::ui::IconPixels s, l;
  ASSERT_TRUE(platform::ui::GetIconPixels(loadedSmall, s));
  ASSERT_TRUE(platform::ui::GetIconPixels(little, l));
  EXPECT_EQ(s.colour, l.colour) << "the 16-pixel image comes back as drawn";
  EXPECT_EQ(s.alpha, l.alpha);

  // Normal and greyed, at both sizes, over a light and a dark background.
  HICON loaded = LoadIcon(nullptr, MAKEINTRESOURCE(5104));
  HICON grey = platform::ui::CreateGreyedIcon(loaded);
  HICON greySmall = platform::ui::CreateGreyedIcon(loadedSmall);
  void* bits = nullptr;
  HBITMAP sheet = platform::gdi::CreateDib24(120, 100, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, sheet);
  RECT light{0, 0, 120, 50}, dark{0, 50, 120, 100};
  FillRect(dc, &light, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  FillRect(dc, &dark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  for (int row = 0; row < 2; ++row) {
    DrawIcon(dc, 8, 9 + 50 * row, loaded);
    DrawIcon(dc, 48, 9 + 50 * row, grey);
    DrawIconEx(dc, 88, 17 + 50 * row, loadedSmall, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(dc, 104, 17 + 50 * row, greySmall, 0, 0, 0, nullptr, DI_NORMAL);
  }
  const COLORREF centre = GetPixel(dc, 48 + 16, 9 + 10);
  EXPECT_EQ(GetRValue(centre), GetGValue(centre));
  EXPECT_EQ(GetGValue(centre), GetBValue(centre));
  // The picture to look at goes to the test run's temporary folder, never the source tree.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "icons_test_shots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile(platform::gdi::PixelsOf(sheet), (folder / "icons_normal_and_greyed.png").c_str()));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(sheet);
  for (HICON i : {big, little, loadedSmall, grey, greySmall}) DestroyIcon(i);
}

TEST(Icons, AWindowKeepsItsBigAndSmallIconApart) {
  HWND window = CreateWindow(L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HICON big = platform::ui::CreateIconFromPixels(Solid(32, RGB(1, 2, 3), 255));
  HICON small = platform::ui::CreateIconFromPixels(Solid(16, RGB(1, 2, 3), 255));
  EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_SMALL, 0), 0) << "no small icon yet";
  SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, ICON_BIG, 0)), big);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(window, WM_SETICON, ICON_SMALL, 0)), small) << "the previous one";
  DestroyWindow(window);
  DestroyIcon(big);
  DestroyIcon(small);
}

}  // namespace
