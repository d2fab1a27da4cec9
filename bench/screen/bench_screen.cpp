// Drawing on the screen through window DCs, which are clipped at every drawing call to what
// windows in front leave of their window: the map frame's one copy into the view every
// 200 ms, with nothing in front and with a message box over the map, and a dialog's many
// small drawings (its controls' grounds and texts) with a box in front of it.
#include <benchmark/benchmark.h>

#include <cwchar>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "ui/window_api.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

LRESULT Quiet(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT || message == WM_ERASEBKGND) {
    ValidateRect(hwnd, nullptr);
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND Window(int x, int y, int w, int h) {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &Quiet;
    wc.lpszClassName = L"BenchScreenWindow";
    return RegisterClass(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindow(L"BenchScreenWindow", L"", WS_VISIBLE | WS_POPUP, x, y, w, h, nullptr, nullptr, nullptr,
                      nullptr);
}

// The view, the display's frame surface, and a box over the map when asked.
class Screen {
 public:
  explicit Screen(bool boxInFront) {
    view_ = Window(0, 0, kWidth, kHeight);
    if (boxInFront) box_ = Window(10, 114, 220, 92);
    viewDc_ = GetDC(view_);
    frame_ = platform::gdi::CreateDib24(kWidth, kHeight);
    frameDc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(frameDc_, frame_);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(frameDc_, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
  ~Screen() {
    SelectObject(frameDc_, old_);
    DeleteDC(frameDc_);
    DeleteObject(frame_);
    ReleaseDC(view_, viewDc_);
    if (box_ != nullptr) DestroyWindow(box_);
    DestroyWindow(view_);
  }
  bool Ready() const { return view_ != nullptr && viewDc_ != nullptr; }
  void CopyFrame() { BitBlt(viewDc_, 0, 0, kWidth, kHeight, frameDc_, 0, 0, SRCCOPY); }
  // A dialog's painting: 40 fields, each a ground and a text.
  void PaintFields() {
    SetBkMode(viewDc_, TRANSPARENT);
    for (int i = 0; i < 40; ++i) {
      RECT field{(i % 2) * 120, (i / 2) * 16, (i % 2) * 120 + 118, (i / 2) * 16 + 15};
      FillRect(viewDc_, &field, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
      wchar_t text[16];
      std::swprintf(text, 16, L"Field %d", i);
      TextOut(viewDc_, field.left + 2, field.top, text, static_cast<int>(std::wcslen(text)));
    }
  }

 private:
  HWND view_ = nullptr;
  HWND box_ = nullptr;
  HDC viewDc_ = nullptr;
  HBITMAP frame_ = nullptr;
  HDC frameDc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// One drawing of the view, with nothing in front (argument 0) or a box over it (1).
void BM_View(benchmark::State& state, void (Screen::*draw)()) {
  Screen screen(state.range(0) != 0);
  if (!screen.Ready()) {
    state.SkipWithError("no window DC");
    return;
  }
  for (auto _ : state) (screen.*draw)();
}
BENCHMARK_CAPTURE(BM_View, map_frame, &Screen::CopyFrame)
    ->ArgName("box_in_front")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_View, dialog_fields, &Screen::PaintFields)
    ->ArgName("box_in_front")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
