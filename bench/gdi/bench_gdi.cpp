// The reference frame of the 240 x 320 screen, drawn the way the map paints it: clear;
// 50 filled polygons of 100 points (airspaces and zones with irregular outlines, radius
// 20 to 80 pixels, half of them darkening the map with R2_MASKPEN);
// 200 lines of width 3 (track and task legs); 50 text labels; two full-surface copies
// (frame to screen, tile to frame); one 400 x 400 copy (the rotation square).
// The device repaints every 200 ms; the target is at most 2 ms per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"

namespace {

struct Dib {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  Dib(int w, int h) {
    bitmap = platform::gdi::CreateDib24(w, h);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~Dib() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// A fixed pseudo-random sequence, so every run draws the same frame.
struct Lcg {
  unsigned state = 12345;
  int Next(int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
  }
};

struct Scene {
  std::vector<std::vector<POINT>> polygons;
  std::vector<POINT> lines;
  std::vector<POINT> labels;
  std::vector<std::wstring> texts;
  Scene() {
    Lcg rnd;
    for (int p = 0; p < 50; ++p) {
      const int cx = rnd.Next(240), cy = rnd.Next(320), r = 20 + rnd.Next(60);
      std::vector<POINT> poly;
      for (int i = 0; i < 100; ++i) {
        const double a = i * 2 * 3.14159265358979 / 100;
        // An irregular but smooth outline, as airspaces and task zones have.
        const double rr = r * (0.8 + 0.12 * std::sin(3 * a + p) + 0.08 * std::cos(7 * a + 2 * p));
        poly.push_back(POINT{cx + static_cast<LONG>(rr * std::cos(a)), cy + static_cast<LONG>(rr * std::sin(a))});
      }
      polygons.push_back(poly);
    }
    for (int i = 0; i < 200; ++i) {
      lines.push_back(POINT{rnd.Next(260) - 10, rnd.Next(340) - 10});
      lines.push_back(POINT{rnd.Next(260) - 10, rnd.Next(340) - 10});
    }
    for (int i = 0; i < 50; ++i) {
      labels.push_back(POINT{rnd.Next(200), rnd.Next(300)});
      wchar_t t[32];
      std::swprintf(t, 32, L" WP%02d %d\u00B0 ", i, rnd.Next(360));
      texts.emplace_back(t);
    }
  }
};

// The surfaces and tools of the frame, and its stages.
class Frame {
 public:
  Frame() : frame_(240, 320), screen_(240, 320), tile_(240, 320), square_(400, 400), squareCopy_(400, 400) {
    airspace_ = CreateSolidBrush(RGB(0xC8, 0xC8, 0xC8));
    zone_ = CreateSolidBrush(RGB(0, 255, 0));
    outline_ = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    track_ = CreatePen(PS_SOLID, 3, RGB(0, 0xC0, 0));
    LOGFONT lf{};
    lf.lfHeight = 18;
    lf.lfWeight = FW_NORMAL;
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    font_ = CreateFontIndirect(&lf);
  }
  ~Frame() {
    SelectObject(frame_.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(frame_.dc, GetStockObject(BLACK_PEN));
    SelectObject(frame_.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(font_);
    DeleteObject(track_);
    DeleteObject(outline_);
    DeleteObject(zone_);
    DeleteObject(airspace_);
  }

  void Clear() {
    static const RECT all{0, 0, 240, 320};
    SetBkColor(frame_.dc, RGB(0xDC, 0xDC, 0xDC));
    ExtTextOut(frame_.dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  }
  void Polygons() {
    HDC dc = frame_.dc;
    SelectObject(dc, outline_);
    for (size_t p = 0; p < scene_.polygons.size(); ++p) {
      SetROP2(dc, p % 2 ? R2_MASKPEN : R2_COPYPEN);
      SelectObject(dc, p % 2 ? airspace_ : zone_);
      Polygon(dc, scene_.polygons[p].data(), static_cast<int>(scene_.polygons[p].size()));
    }
    SetROP2(dc, R2_COPYPEN);
  }
  void Lines() {
    HDC dc = frame_.dc;
    SelectObject(dc, track_);
    for (size_t i = 0; i < scene_.lines.size(); i += 2) {
      MoveToEx(dc, scene_.lines[i].x, scene_.lines[i].y, nullptr);
      LineTo(dc, scene_.lines[i + 1].x, scene_.lines[i + 1].y);
    }
  }
  void Labels() {
    HDC dc = frame_.dc;
    SelectObject(dc, font_);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0xF0, 0xF0, 0xF0));
    for (size_t i = 0; i < scene_.labels.size(); ++i)
      TextOut(dc, scene_.labels[i].x, scene_.labels[i].y, scene_.texts[i].c_str(),
              static_cast<int>(scene_.texts[i].size()));
  }
  void Copies() {
    BitBlt(frame_.dc, 0, 0, 240, 320, tile_.dc, 0, 0, SRCAND);
    BitBlt(screen_.dc, 0, 0, 240, 320, frame_.dc, 0, 0, SRCCOPY);
    BitBlt(squareCopy_.dc, 0, 0, 400, 400, square_.dc, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(screen_.bitmap);
  }

 private:
  const Scene scene_;
  Dib frame_, screen_, tile_, square_, squareCopy_;
  HBRUSH airspace_, zone_;
  HPEN outline_, track_;
  HFONT font_;
};

// The figure that matters most: one whole frame.
void BM_ReferenceFrame(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    f.Clear();
    f.Polygons();
    f.Lines();
    f.Labels();
    f.Copies();
  }
}
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond);

// The stages alone, to see where a frame's time goes.
void BM_Stage(benchmark::State& state, void (Frame::*stage)()) {
  Frame f;
  f.Clear();
  for (auto _ : state) (f.*stage)();
}
BENCHMARK_CAPTURE(BM_Stage, clear, &Frame::Clear)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Stage, polygons_50x100, &Frame::Polygons)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Stage, lines_200_width3, &Frame::Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Stage, labels_50, &Frame::Labels)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Stage, copies, &Frame::Copies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
