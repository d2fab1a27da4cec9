// The progress window: the position rule and the caption's percentage on their own, then the
// window over a parent: layout, Esc and Cancel taps while a "driver" works, and what the
// object still answers after its window went.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/app/progress_dlg.h"
#include "PDA/qv_connect/src/app/progress_state.h"
#include "host/headless.h"
#include "ui/dialog.h"
#include "ui/string_table.h"

namespace {

TEST(ProgressStateTest, PositionAndCaptionPercentage) {
  struct Step {
    int pos;
    int shown;
    const wchar_t* caption;
  };
  struct Case {
    const char* name;
    int lower, upper;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"half way", 0, 200, {{100, 100, L"Job [50%]"}, {101, 101, L"Job [50%]"}, {199, 199, L"Job [99%]"}}},
      // The end of the work shows a full bar at 100 %, not an empty one.
      {"end of the range", 0, 10, {{5, 5, L"Job [50%]"}, {10, 10, L"Job [100%]"}}},
      {"beyond the range wraps", 0, 10, {{13, 3, L"Job [30%]"}, {20, 0, L"Job [0%]"}}},
      {"empty range: no wrap, 0 %", 5, 5, {{7, 7, L"Job"}, {0, 0, L"Job"}}},
      {"offset range", 10, 30, {{10, 10, L"Job [50%]"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProgressState state(L"Job");
    state.SetRange(c.lower, c.upper);
    for (const Step& s : c.steps) {
      EXPECT_EQ(state.SetPos(s.pos), s.shown);
      EXPECT_EQ(state.Pos(), s.shown);
      EXPECT_EQ(state.Caption(), CString(s.caption));
    }
  }
}

TEST(ProgressStateTest, ThePercentageIsWrittenOnlyWhenItChangesAndOnlyWhenAsked) {
  CProgressState state(L"Job");
  state.SetRange(0, 200);
  state.SetPos(100);
  EXPECT_TRUE(state.CaptionChanged());
  state.SetPos(101);
  EXPECT_FALSE(state.CaptionChanged());

  CProgressState plain(L"Job");
  plain.SetPercentInTitle(false);
  plain.SetRange(0, 10);
  plain.SetPos(5);
  EXPECT_EQ(plain.Caption(), CString(L"Job"));
}

class ProgressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::RegisterStrings({{IDS_PROGRESS_CANCEL, L"&Cancel"}});
    ASSERT_TRUE(parent_.CreateIndirect(&kParent, nullptr));
    parent_.MoveWindow(0, 26, 240, 294);  // where the main sheet lies
  }
  void TearDown() override {
    parent_.DestroyWindow();
  }
  static inline const DialogTemplate kParent{WS_POPUP | WS_VISIBLE, 0, 0, 160, 200, L"Sheet", {}};
  platform::host::HeadlessHost host_;
  CDialog parent_;
};

TEST_F(ProgressWindowTest, HalfWayWithItsTextDisablesTheParentUntilItGoes) {
  {
    CProgressDlgCallback progress(&parent_, L"pocketSorvane-Connect");
    EXPECT_FALSE(parent_.IsWindowEnabled());
    progress.SetText(L"Reading flight track 3... 100% done");
    progress.Show();
    EXPECT_TRUE(progress.IsVisible());
    progress.SetRange(0, 200);
    progress.SetPos(100);
    CString caption;
    progress.CDialog::GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"pocketSorvane-Connect [50%]"));
    wchar_t text[64];
    progress.GetText(text, 64);
    EXPECT_EQ(CString(text), CString(L"Reading flight track 3... 100% done"));  // not expanded
    progress.GetText(text, 8);
    EXPECT_EQ(CString(text), CString(L"Reading"));
    RECT client;
    progress.GetClientRect(&client);
    EXPECT_EQ(client.right, CProgressDlg::kCreateTextWidth + 20);
    progress.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    host_.Screenshot("qv_progress_50.png");
    progress.SetLines(3);
    progress.GetClientRect(&client);
    EXPECT_EQ(client.right, CProgressDlg::kLinesTextWidth + 20);
  }
  EXPECT_TRUE(parent_.IsWindowEnabled());
}

TEST_F(ProgressWindowTest, EscWhileADriverWorksClosesTheWindowAndTheDriverLearnsOfIt) {
  CProgressDlgCallback progress(&parent_, L"Job");
  progress.Show();
  progress.SetRange(0, 10);
  progress.SetStep(1);
  progress.SetPos(0);
  int stepsRun = 0;
  for (int block = 0; block < 10 && !progress.IsCancelled(); ++block) {
    if (block == 4) ::PostMessage(progress.m_hWnd, WM_CHAR, 27, 0);  // the pilot presses Esc
    progress.StepIt();
    ++stepsRun;
  }
  EXPECT_TRUE(progress.IsCancelled());
  EXPECT_EQ(stepsRun, 5);
  EXPECT_FALSE(progress.Exists());
  EXPECT_TRUE(parent_.IsWindowEnabled());
  // Without its window the object keeps its numbers and does nothing else.
  const int stored = progress.GetPos();
  progress.StepIt();
  progress.SetText(L"ignored");
  progress.Show();
  progress.EnableCancel(false);
  EXPECT_EQ(progress.GetPos(), stored);
  EXPECT_TRUE(progress.IsCancelled());
}

TEST_F(ProgressWindowTest, ATapOnCancelCancels) {
  CProgressDlgCallback progress(&parent_, L"Job");
  progress.Show();
  HWND button = progress.GetDlgItem(IDC_PROGRESS_CANCEL)->m_hWnd;
  ::PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::PostMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  progress.SetPos(1);  // the driver's next step runs the waiting taps
  EXPECT_TRUE(progress.IsCancelled());
  EXPECT_FALSE(progress.Exists());
}

TEST_F(ProgressWindowTest, HideResetsTheWindowForAnotherPhase) {
  CProgressDlgCallback progress(&parent_, L"Job");
  progress.Show();
  progress.SetText(L"Phase 1");
  progress.SetRange(0, 10);
  progress.SetPos(7);
  progress.Hide();
  EXPECT_FALSE(progress.IsVisible());
  EXPECT_EQ(progress.GetPos(), 0);
  wchar_t text[16];
  progress.GetText(text, 16);
  EXPECT_EQ(CString(text), CString(L""));
}

// What each slot answers, through the interface the drivers hold.
TEST_F(ProgressWindowTest, TheSlotsAnswerWhatWasThereBefore) {
  CProgressDlgCallback window(&parent_, L"Job");
  IDriverProgress& progress = window;
  EXPECT_FALSE(progress.IsVisible());
  progress.Show();
  EXPECT_TRUE(progress.IsVisible());
  progress.SetRange(10, 50);
  int high = 0, low = 0;
  progress.GetRange(high, low);
  EXPECT_EQ(high, 50);  // the upper bound comes first
  EXPECT_EQ(low, 10);
  EXPECT_EQ(progress.SetStep(4), 1);  // the range put the step back to 1
  EXPECT_EQ(progress.SetStep(5), 4);
  EXPECT_EQ(progress.SetRange(0, 100), 5);
  EXPECT_EQ(progress.SetPos(30), 10);  // the bar stood at the first range's lower bound
  EXPECT_EQ(progress.StepIt(), 30);
  EXPECT_EQ(progress.GetPos(), 31);
  progress.SetText(L"Reading flight track 3...");
  wchar_t text[8];
  EXPECT_EQ(progress.GetText(text, 8), 7);
  EXPECT_EQ(std::wstring(text), L"Reading");
  progress.Hide();
  EXPECT_FALSE(progress.IsVisible());
}

TEST(ProgressCancelTextTest, AMissingStringGivesTheBuiltInCaption) {
  const std::wstring empty, text = L"&Annuler";
  EXPECT_EQ(CProgressDlg::CancelCaption(nullptr), CString(L" &Cancle"));
  EXPECT_EQ(CProgressDlg::CancelCaption(&empty), CString(L" &Cancle"));
  EXPECT_EQ(CProgressDlg::CancelCaption(&text), CString(L"&Annuler"));
}

}  // namespace
