// A window DC draws only where its window is seen: every drawing call asks the windows
// layer (here a stand-in with a window in front of a fixed rectangle) which parts are seen,
// draws nothing elsewhere, and reports the box of what it drew.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "gdi_fixture.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4242));

// The windows layer as the drawing layer sees it: `front` covers part of the screen; a
// window that is gone sees nothing.
class WindowsInFront final : public platform::gdi::ScreenWindows {
 public:
  RECT front{0, 0, 0, 0};
  bool gone = false;
  int begun = 0;
  int ended = 0;
  RECT touched{0, 0, 0, 0};

  bool DrawingBegins(HWND window, const RECT& limit, std::vector<RECT>& visible) override {
    EXPECT_EQ(window, kWindow);
    EXPECT_EQ(begun, ended) << "a call began inside another";
    ++begun;
    visible.clear();
    if (gone) return true;
    RECT cut;
    if (!IntersectRect(&cut, &limit, &front)) return false;
    if (limit.top < cut.top) visible.push_back(RECT{limit.left, limit.top, limit.right, cut.top});
    if (cut.bottom < limit.bottom) visible.push_back(RECT{limit.left, cut.bottom, limit.right, limit.bottom});
    if (limit.left < cut.left) visible.push_back(RECT{limit.left, cut.top, cut.left, cut.bottom});
    if (cut.right < limit.right) visible.push_back(RECT{cut.right, cut.top, limit.right, cut.bottom});
    return true;
  }
  void DrawingEnded(HWND window, const RECT& box, const std::vector<RECT>*, bool) override {
    EXPECT_EQ(window, kWindow);
    ++ended;
    UnionRect(&touched, &touched, &box);
  }
};

struct Primitive {
  const char* name;
  std::function<void(HDC)> draw;  // draws across the whole 60 x 40 window
};

const std::vector<Primitive>& Primitives() {
  static const std::vector<Primitive> all = {
      {"FillRect", [](HDC dc) { RECT r{0, 0, 60, 40}; FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
      {"Rectangle", [](HDC dc) { SelectObject(dc, GetStockObject(BLACK_BRUSH)); Rectangle(dc, 0, 0, 60, 40); }},
      {"Ellipse", [](HDC dc) { SelectObject(dc, GetStockObject(BLACK_BRUSH)); Ellipse(dc, -20, -20, 80, 60); }},
      {"Polygon", [](HDC dc) {
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         const POINT p[] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
         Polygon(dc, p, 4);
       }},
      {"XorLines", [](HDC dc) {
         SelectObject(dc, GetStockObject(WHITE_PEN));
         SetROP2(dc, R2_XORPEN);
         for (int y = 0; y < 40; ++y) {
           MoveToEx(dc, 0, y, nullptr);
           LineTo(dc, 60, y);
         }
       }},
      {"WideLine", [](HDC dc) {
         HPEN pen = CreatePen(PS_SOLID, 9, RGB(0, 0, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, 0, 20, nullptr);
         LineTo(dc, 60, 20);
         SelectObject(dc, old);
         DeleteObject(pen);
       }},
      {"InvertRect", [](HDC dc) { RECT r{0, 0, 60, 40}; InvertRect(dc, &r); }},
      {"PatBlt", [](HDC dc) { PatBlt(dc, 0, 0, 60, 40, BLACKNESS); }},
      {"BitBlt", [](HDC dc) {
         Surface source(60, 40, RGB(0, 0, 0));
         BitBlt(dc, 0, 0, 60, 40, source.dc(), 0, 0, SRCCOPY);
       }},
      {"StretchBlt", [](HDC dc) {
         Surface source(6, 4, RGB(0, 0, 0));
         StretchBlt(dc, 0, 0, 60, 40, source.dc(), 0, 0, 6, 4, SRCCOPY);
       }},
      {"SetPixel", [](HDC dc) {
         for (int y = 0; y < 40; ++y)
           for (int x = 0; x < 60; ++x) SetPixel(dc, x, y, RGB(0, 0, 0));
       }},
      {"OpaqueText", [](HDC dc) {
         SetBkMode(dc, OPAQUE);
         SetBkColor(dc, RGB(0, 0, 0));
         RECT r{0, 0, 60, 40};
         ExtTextOut(dc, 0, 0, ETO_OPAQUE, &r, L"WWWWWWWW", 8, nullptr);
       }},
      {"DrawText", [](HDC dc) {
         SetBkMode(dc, OPAQUE);
         SetBkColor(dc, RGB(0, 0, 0));
         RECT r{0, 0, 60, 40};
         DrawText(dc, L"WWWWWWWWWW\nWWWWWWWWWW\nWWWWWWWWWW", -1, &r, DT_LEFT | DT_NOCLIP);
       }},
      {"DrawFocusRect", [](HDC dc) {
         for (int i = 0; i < 20; ++i) {
           RECT r{i, i, 60 - i, 40 - i};
           DrawFocusRect(dc, &r);
         }
       }},
      {"DrawEdge", [](HDC dc) { RECT r{0, 0, 60, 40}; DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE); }},
      {"DrawFrameControl", [](HDC dc) { RECT r{0, 0, 60, 40}; DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH); }},
  };
  return all;
}

class WindowDcClip : public ::testing::Test {
 protected:
  void SetUp() override { platform::gdi::SetScreenWindows(&windows_); }
  void TearDown() override { platform::gdi::SetScreenWindows(nullptr); }

  // Draws with `p` through a DC of the window at (20, 10) on a busy 100 x 60 screen; the
  // changed pixels, as screen rectangles of one pixel.
  std::vector<POINT> Changed(const Primitive& p) {
    Surface screen(100, 60);
    screen.Pattern();
    const std::vector<BYTE> before = screen.Bytes();
    HDC dc = platform::gdi::CreateSurfaceDC(screen.bitmap(), RECT{20, 10, 80, 50}, kWindow);
    p.draw(dc);
    DeleteDC(dc);
    const std::vector<BYTE> after = screen.Bytes();
    const platform::DibPixels px = platform::gdi::PixelsOf(screen.bitmap());
    std::vector<POINT> changed;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) {
        const size_t at = size_t(px.Pixel(x, y) - px.bits);
        if (before[at] != after[at] || before[at + 1] != after[at + 1] || before[at + 2] != after[at + 2])
          changed.push_back(POINT{x, y});
      }
    return changed;
  }

  WindowsInFront windows_;
};

TEST_F(WindowDcClip, EveryPrimitiveDrawsAroundTheWindowInFrontAndSaysWhere) {
  windows_.front = RECT{35, 0, 55, 30};  // over the window's top middle, and beyond it
  for (const Primitive& p : Primitives()) {
    SCOPED_TRACE(p.name);
    windows_.begun = windows_.ended = 0;
    windows_.touched = RECT{0, 0, 0, 0};
    const std::vector<POINT> changed = Changed(p);
    EXPECT_FALSE(changed.empty()) << "nothing drawn around the window in front";
    for (const POINT& at : changed) {
      EXPECT_FALSE(PtInRect(&windows_.front, at)) << "drawn under the window in front at " << at.x << "," << at.y;
      EXPECT_TRUE(at.x >= 20 && at.x < 80 && at.y >= 10 && at.y < 50) << "outside the window";
      EXPECT_TRUE(PtInRect(&windows_.touched, at)) << "drawn outside the box reported at " << at.x << "," << at.y;
    }
    EXPECT_GT(windows_.begun, 0);
    EXPECT_EQ(windows_.begun, windows_.ended);
  }
}

TEST_F(WindowDcClip, AWindowThatIsNotSeenDrawsNothing) {
  windows_.gone = true;
  for (const Primitive& p : Primitives()) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(Changed(p).empty());
  }
}

TEST_F(WindowDcClip, ABatchAsksOnceAndACalculationDoesNotAsk) {
  Surface screen(100, 60);
  HDC dc = platform::gdi::CreateSurfaceDC(screen.bitmap(), RECT{20, 10, 80, 50}, kWindow);
  {
    const platform::gdi::DrawingBatch batch(dc);
    for (int x = 0; x < 60; ++x) SetPixel(dc, x, 5, RGB(0, 0, 0));
    RECT r{0, 0, 60, 40};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
  EXPECT_EQ(windows_.begun, 1);
  EXPECT_EQ(windows_.ended, 1);
  RECT measured{0, 0, 60, 40};
  DrawText(dc, L"measured only", -1, &measured, DT_CALCRECT);
  EXPECT_EQ(windows_.begun, 1);
  // A memory DC and a screen DC made for no window never ask.
  Surface memory(10, 10);
  RECT all{0, 0, 10, 10};
  FillRect(memory.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HDC bare = platform::gdi::CreateSurfaceDC(screen.bitmap(), RECT{0, 0, 100, 60});
  FillRect(bare, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DeleteDC(bare);
  EXPECT_EQ(windows_.begun, 1);
  DeleteDC(dc);
}

}  // namespace
