// A screenshot of the running program read back, for tests that look at what it drew:
// where ink (anything darker than the light greys of the dialogs) lies.
#pragma once
#include <filesystem>
#include <vector>

#include "image/cximage.h"
#include "mfc/framework.h"

namespace apptest {

// The pixels of a registered bitmap resource, row by row; empty when it is missing.
struct ResourcePicture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
};
inline ResourcePicture LoadResourcePicture(UINT id) {
  ResourcePicture picture;
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(id)) return picture;
  BITMAP size{};
  bitmap.GetBitmap(&size);
  CDC dc;
  dc.Attach(::CreateCompatibleDC(nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  picture.width = size.bmWidth;
  picture.height = size.bmHeight;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(dc.GetPixel(x, y));
  dc.SelectObject(old);
  ::DeleteDC(dc.Detach());
  return picture;
}

class ScreenPicture {
 public:
  explicit ScreenPicture(const std::filesystem::path& png) {
    image_.Load(png.string().c_str(), CXIMAGE_FORMAT_PNG);
    pixels_ = image_.GetPixels();
  }
  bool Valid() const { return pixels_.bits != nullptr; }
  int Width() const { return pixels_.width; }
  int Height() const { return pixels_.height; }
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return RGB(255, 255, 255);
    const BYTE* p = pixels_.Pixel(x, y);
    return RGB(p[2], p[1], p[0]);
  }
  // A pixel of text or line work: darker than mid grey in every channel's sum.
  bool Ink(int x, int y) const {
    const COLORREF c = At(x, y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110;
  }
  int InkCount(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Ink(x, y);
    return n;
  }
  // The most rows in a row that hold ink between left and right: the height of the
  // tallest line of text in the area.
  int TallestInkRun(int left, int top, int right, int bottom) const {
    int best = 0, run = 0;
    for (int y = top; y < bottom; ++y) {
      run = InkCount(left, y, right, y + 1) > 0 ? run + 1 : 0;
      if (run > best) best = run;
    }
    return best;
  }
  // Whether `picture` stands unchanged with its top-left corner at (x, y).
  bool Shows(const ResourcePicture& picture, int x, int y) const {
    if (picture.pixels.empty()) return false;
    for (int v = 0; v < picture.height; ++v)
      for (int u = 0; u < picture.width; ++u)
        if (At(x + u, y + v) != picture.pixels[size_t(v * picture.width + u)]) return false;
    return true;
  }
  // Where `picture` stands within the area; {-1, -1} when nowhere.
  POINT Find(const ResourcePicture& picture, int left, int top, int right, int bottom) const {
    for (int y = top; y + picture.height <= bottom; ++y)
      for (int x = left; x + picture.width <= right; ++x)
        if (Shows(picture, x, y)) return POINT{x, y};
    return POINT{-1, -1};
  }
  int Count(COLORREF colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += At(x, y) == colour;
    return n;
  }

 private:
  CxImage image_;
  platform::DibPixels pixels_;
};

}  // namespace apptest
