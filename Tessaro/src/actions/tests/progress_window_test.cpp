#include <string>

#include "Tessaro/src/actions/PageProgress.h"
#include "Tessaro/src/actions/ProgressWindow.h"
#include "Tessaro/src/actions/WindowProgress.h"
#include "Tessaro/src/actions/tests/progress_fixture.h"
#include "mfc/controls.h"
#include "ui/message_loop.h"
#include "ui/string_table.h"

namespace {

std::wstring Caption(CWnd& w) {
  wchar_t buffer[256];
  w.GetWindowText(buffer, 256);
  return buffer;
}

std::wstring ItemText(CWnd& w, int id) {
  wchar_t buffer[256];
  ::GetDlgItemText(w.m_hWnd, id, buffer, 256);
  return buffer;
}

// The button lies under its own rectangle's centre, in screen pixels.
POINT CentreOf(HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

using ProgressWindowTest = ProgressFixture;

TEST_F(ProgressWindowTest, ShowsTextBarAndCancelAndDisablesItsParentWhileUp) {
  CProgressWindow window(main_.get(), L"Installing", TRUE);
  ASSERT_TRUE(window.m_hWnd);
  EXPECT_FALSE(window.IsWindowVisible());  // created hidden
  EXPECT_FALSE(main_->IsWindowEnabled());
  window.LayoutForLines(2, CProgressWindow::kWidth);
  window.SetRange(0, 200);
  window.SetText(L"Kopiere Datei %ls\nC:\\Programme\\Sorvane\\data\\waypoints.cup", L"3 / 7");
  window.SetPos(120);
  window.Show();
  Settle();
  EXPECT_TRUE(window.IsWindowVisible());
  EXPECT_EQ(Caption(window), L"Installing [60%]");
  EXPECT_EQ(ItemText(window, CProgressWindow::kCancelId), L" &Cancle");  // no language library
  EXPECT_EQ(window.GetDlgItem(CProgressWindow::kBarId)->SendMessage(PBM_GETPOS), 120);
  EXPECT_TRUE(host_->Screenshot("tessaro_progress_window.png"));
  window.Close();
  EXPECT_TRUE(main_->IsWindowEnabled());
}

TEST_F(ProgressWindowTest, TheLanguageLibraryNamesTheCancelButton) {
  platform::ui::RegisterString(CProgressWindow::kCancelLabelString, L"&Cancel");
  CProgressWindow window(main_.get(), L"Progress", FALSE);
  EXPECT_EQ(ItemText(window, CProgressWindow::kCancelId), L"&Cancel");
  platform::ui::ForgetString(CProgressWindow::kCancelLabelString);
}

// The bar never wraps: the end of the range shows a full bar and 100 %, and a position
// beyond either end shows that end.
TEST_F(ProgressWindowTest, PositionsAreClampedToTheRange) {
  struct Case {
    int lower, upper, pos, shown, percent;
  } cases[] = {
      {0, 100, 50, 50, 50}, {0, 100, 100, 100, 100}, {0, 100, 130, 100, 100},
      {1, 5, 5, 5, 100},    {1, 5, 1, 1, 0},         {10, 20, 3, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lower) + ".." + std::to_string(c.upper) + " @" + std::to_string(c.pos));
    CProgressWindow window(main_.get(), L"Progress", FALSE);
    window.SetRange(c.lower, c.upper);
    window.SetPos(c.percent == 0 ? c.upper : c.lower);  // move away first so the caption changes
    window.SetPos(c.pos);
    EXPECT_EQ(window.GetPos(), c.shown);
    EXPECT_EQ(window.GetDlgItem(CProgressWindow::kBarId)->SendMessage(PBM_GETPOS), c.shown);
    EXPECT_EQ(Caption(window), L"Progress [" + std::to_wstring(c.percent) + L"%]");
  }
}

TEST_F(ProgressWindowTest, EscapeCancelsOnlyWhenAskedAndAClickOnCancelCancels) {
  CProgressWindow window(main_.get(), L"Progress", FALSE);
  window.Show();
  window.SetFocus();
  platform::ui::KeyPress(VK_ESCAPE);
  window.PumpMessages(FALSE);
  EXPECT_FALSE(window.IsCancelled());
  platform::ui::KeyPress(VK_ESCAPE);
  window.PumpMessages(TRUE);
  EXPECT_TRUE(window.IsCancelled());
  EXPECT_TRUE(window.m_hWnd);  // a cancel only asks the caller to stop; the window stays

  window.Hide();  // resets the flag
  EXPECT_FALSE(window.IsCancelled());
  window.Show();
  POINT p = CentreOf(window.GetDlgItem(CProgressWindow::kCancelId)->m_hWnd);
  platform::ui::StylusDown(p.x, p.y);
  platform::ui::StylusUp(p.x, p.y);
  window.PumpMessages(FALSE);
  EXPECT_TRUE(window.IsCancelled());
}

TEST_F(ProgressWindowTest, WindowProgressForwardsToTheWindow) {
  WindowProgress progress(main_.get(), L"Setup", false);
  progress.SetRange(1, 4);
  progress.SetPos(1);
  progress.StepIt();
  progress.StepIt();
  EXPECT_EQ(progress.GetPos(), 3);
  progress.SetText("Kopiere Datei C:\\Temp\\\xe4rger.txt");
  char buffer[64];
  progress.GetText(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Kopiere Datei C:\\Temp\\\xe4rger.txt");
  progress.Show();
  EXPECT_TRUE(progress.IsVisible());
  progress.Hide();
  EXPECT_FALSE(progress.IsVisible());
  EXPECT_EQ(progress.GetPos(), 0);
  progress.GetText(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

class PageProgressTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    RECT barRect{10, 10, 300, 30}, textRect{10, 40, 300, 60}, cancelRect{400, 400, 480, 430};
    bar_.Create(WS_CHILD | WS_VISIBLE, barRect, main_.get(), 100);
    text_.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, textRect, main_.get(), 101);
    cancel_.Create(L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE, cancelRect, main_.get(), IDCANCEL);
  }
  CProgressCtrl bar_;
  CWnd text_;
  CWnd cancel_;
};

TEST_F(PageProgressTest, ClicksOnCancelAndEscapeCancelAndOtherClicksDoNot) {
  PageProgress progress(&bar_, &text_, &cancel_);
  progress.SetRange(1, 10);
  ::SetFocus(main_->m_hWnd);
  platform::ui::StylusDown(100, 200);
  platform::ui::StylusUp(100, 200);
  progress.StepIt();
  EXPECT_FALSE(progress.IsCancelled());
  EXPECT_EQ(progress.GetPos(), 2);
  POINT p = CentreOf(cancel_.m_hWnd);
  platform::ui::StylusDown(p.x, p.y);
  platform::ui::StylusUp(p.x, p.y);
  progress.SetPos(5);
  EXPECT_TRUE(progress.IsCancelled());

  PageProgress second(&bar_, &text_, &cancel_);
  platform::ui::KeyPress(VK_ESCAPE);
  second.StepIt();
  EXPECT_TRUE(second.IsCancelled());
}

TEST_F(PageProgressTest, WithoutAStatusControlTextsGoNowhereAndWithoutCancelNothingIsPumped) {
  PageProgress progress(&bar_, nullptr, nullptr);
  progress.SetText("Lösche Datei x");  // must not touch any window
  platform::ui::KeyPress(VK_ESCAPE);
  progress.StepIt();
  EXPECT_FALSE(progress.IsCancelled());
  PageProgress withText(&bar_, &text_, nullptr);
  withText.SetText("L\xf6sche Datei x");
  EXPECT_EQ(ItemText(*main_, 101), L"L\u00f6sche Datei x");
}

}  // namespace
