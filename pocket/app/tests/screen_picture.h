// A screenshot of the running program read back, for tests that look at what it drew:
// where ink (anything darker than the light greys of the dialogs) lies.
#pragma once
#include <filesystem>

#include "image/cximage.h"

namespace apptest {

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
