// Centring a dialog on its frame's screen area, and the arrival label colours on a DC.
#include <gtest/gtest.h>

#include <limits>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"

namespace {

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

const wchar_t* PlainClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = L"CenterOnScreenTest";
    return RegisterClass(&wc) != 0;
  }();
  return registered ? L"CenterOnScreenTest" : nullptr;
}

TEST(CenterOnScreen, CentresTheClientAreaOnTheFramesScreenAreaRoundingDown) {
  struct Case {
    POINT frame;  // screen position of the frame's client origin
    int width, height;
    POINT expected;
  } cases[] = {
      {{0, 0}, 200, 100, {20, 110}},
      {{30, 40}, 101, 51, {30 + 69, 40 + 134}},  // (240-101)/2 = 69.5 -> 69; (320-51)/2 = 134.5 -> 134
      {{0, 0}, 241, 321, {-1, -1}},              // -0.5 rounds towards minus infinity
  };
  for (const Case& c : cases) {
    HWND frame = CreateWindowEx(0, PlainClass(), L"frame", WS_POPUP | WS_VISIBLE, c.frame.x, c.frame.y, 240, 320,
                                nullptr, nullptr, nullptr, nullptr);
    HWND dialog = CreateWindowEx(0, PlainClass(), L"dialog", WS_POPUP | WS_VISIBLE, 5, 7, c.width, c.height, frame,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    CenterOnScreen(dialog);
    RECT r{};
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, c.expected.x) << c.width;
    EXPECT_EQ(r.top, c.expected.y) << c.height;
    EXPECT_EQ(r.right - r.left, c.width);
    EXPECT_EQ(r.bottom - r.top, c.height);
    DestroyWindow(dialog);
    DestroyWindow(frame);
  }
}

TEST(SetStateColors, PaintsTheLabelColoursOfTheArrivalHeight) {
  const float margin = fgArrivalMargin;
  fgArrivalMargin = 300.0f;
  HBITMAP bitmap = platform::gdi::CreateDib24(4, 4);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc.m_hDC, bitmap);
  struct Case {
    unsigned state;
    float value;
    COLORREF background, text;
  } cases[] = {
      {2, -50.0f, RGB(128, 128, 128), RGB(255, 255, 255)},  // a turnpoint: grey whatever the value
      {0x100, -1.0f, RGB(255, 0, 0), RGB(255, 255, 255)},   // only the low byte counts: an airport
      {1, 0.0f, RGB(255, 255, 0), RGB(0, 0, 0)},
      {0, 299.9f, RGB(255, 255, 0), RGB(0, 0, 0)},
      {0, 300.0f, RGB(0, 255, 0), RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SetStateColors(&dc, c.state, c.value);
    EXPECT_EQ(GetBkColor(dc.m_hDC), c.background) << c.state << " " << c.value;
    EXPECT_EQ(GetTextColor(dc.m_hDC), c.text) << c.state << " " << c.value;
  }
  SelectObject(dc.m_hDC, old);
  DeleteObject(bitmap);
  fgArrivalMargin = margin;
}

}  // namespace

namespace {

// Draws the bar into a fresh 100 x 30 picture cleared to grey.
struct BarPicture {
  explicit BarPicture(float fraction, int width = 100) {
    dc.CreateCompatibleDC(nullptr);
    bitmap = platform::gdi::CreateDib24(width, 30);
    old = SelectObject(dc.GetSafeHdc(), bitmap);
    dc.FillSolidRect(0, 0, width, 30, 0x808080);
    CreateFixedFonts();
    DrawPercentBar(&dc, RECT{0, 0, width, 30}, fraction);
  }
  ~BarPicture() {
    SelectObject(dc.GetSafeHdc(), old);
    DeleteObject(bitmap);
  }
  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  // Pixels of the colour inside the bar's rows.
  int Count(COLORREF colour, int width) {
    int n = 0;
    for (int y = 3; y < 27; ++y)
      for (int x = 0; x < width; ++x) n += At(x, y) == colour;
    return n;
  }
  CDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

TEST(DrawPercentBar, FrameBarAndPercentageText) {
  struct Case {
    float fraction;
    int barPixels;  // blue or white pixels in the bar
    bool text;
  } cases[] = {
      {1.0f, 94 * 24, true},   // full inner width, "100 %" fits
      {0.5f, 47 * 24, true},
      {1.5f, 0, false},        // out of range counts as 0: no bar, no text
      {-0.2f, 0, false},
      {std::numeric_limits<float>::quiet_NaN(), 0, false},
      {0.1f, 9 * 24, false},   // a bar of 9 pixels is too narrow for its text
  };
  for (const Case& c : cases) {
    BarPicture picture(c.fraction);
    EXPECT_EQ(picture.At(0, 0), 0x000000u) << c.fraction;  // the frame is black
    EXPECT_EQ(picture.At(99, 29), 0x000000u);
    const int blue = picture.Count(0xFF0000, 100);
    const int white = picture.Count(0xFFFFFF, 100);
    EXPECT_EQ(blue + white, c.barPixels) << c.fraction;
    EXPECT_EQ(white > 0, c.text) << c.fraction;
  }
}

TEST(KeyboardPreset, SettingTheTextForgetsTheSelection) {
  gKeyboardPreset.selectionStart = 2;
  gKeyboardPreset.selectionEnd = 5;
  SetKeyboardInput(L"EDDM", 1);
  EXPECT_EQ(gKeyboardPreset.text, L"EDDM");
  EXPECT_EQ(gKeyboardPreset.mode, 1);
  EXPECT_EQ(gKeyboardPreset.selectionStart, -1);
  EXPECT_EQ(gKeyboardPreset.selectionEnd, 0);
}

}  // namespace
