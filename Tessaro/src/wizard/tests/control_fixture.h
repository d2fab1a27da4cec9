// A headless screen with a framework parent window for the wizard's own controls: the
// parent passes owner-draw requests and command notifications on to the control objects,
// as a page does. Screenshots go to a folder next to the test program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/headless.h"
#include "mfc/framework.h"

// Records the notifications the parent gets.
class ControlParent : public CWnd {
 public:
  std::vector<WORD> clicks;    // ids of BN_CLICKED commands
  std::vector<NMHDR> notices;  // WM_NOTIFY headers
  std::vector<MSG> appMessages;  // WM_APP and above

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) clicks.push_back(LOWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
    notices.push_back(*reinterpret_cast<NMHDR*>(lParam));
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_APP && message < 0xC000) appMessages.push_back(MSG{m_hWnd, message, wParam, lParam, 0, {}});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  BOOL OnEraseBkgnd(CDC* dc) override {
    RECT r;
    GetClientRect(&r);
    HBRUSH brush = ::CreateSolidBrush(kBackground);
    ::FillRect(dc->m_hDC, &r, brush);
    ::DeleteObject(brush);
    return TRUE;
  }

 public:
  // The parent's own colour, so that what a control leaves unpainted is seen.
  static constexpr COLORREF kBackground = RGB(250, 240, 200);
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Shots());
    host_ = std::make_unique<platform::host::HeadlessHost>(Options());
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 320}, nullptr, 0));
  }
  void TearDown() override {
    if (parent.m_hWnd) parent.DestroyWindow();
    host_.reset();
  }

  // A built-in control of class `cls` on the parent.
  HWND Child(LPCTSTR cls, LPCTSTR text, DWORD style, int id, RECT r) {
    return ::CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void Run(const std::string& script = {}) {
    if (!script.empty()) {
      ASSERT_TRUE(host_->Script(script));
    }
    host_->RunPending();
  }
  static COLORREF Pixel(int x, int y) {
    HDC dc = ::GetDC(nullptr);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(nullptr, dc);
    return c;
  }
  // Every pixel colour of a screen rectangle.
  static std::vector<COLORREF> Pixels(const RECT& r) {
    std::vector<COLORREF> all;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) all.push_back(Pixel(x, y));
    return all;
  }
  void Shot(const std::string& name) { EXPECT_TRUE(host_->Screenshot(Shots() / (name + ".png"))); }
  static std::filesystem::path Shots() { return std::filesystem::current_path() / "wizard_controls"; }

  ControlParent parent;

 private:
  static platform::host::HeadlessOptions Options() {
    platform::host::HeadlessOptions options;
    options.screenshotFolder = Shots();
    return options;
  }
  std::unique_ptr<platform::host::HeadlessHost> host_;
};
