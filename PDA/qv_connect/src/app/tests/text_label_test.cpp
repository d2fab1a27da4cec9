// The text label: gradient bands, flashing, the tap notice to the parent, and its picture with
// the looks the program uses (plain colours, bold, a larger size) and a gradient.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/app/text_label.h"
#include "host/headless.h"
#include "ui/dialog.h"

namespace {

TEST(GradientBandsTest, BandsCoverTheWidthInAtMostTheStepLimit) {
  const auto narrow = GradientBands(0, 50, RGB(255, 0, 0), RGB(0, 0, 255), 100);
  ASSERT_EQ(narrow.size(), 50u);
  for (size_t i = 0; i < narrow.size(); ++i) EXPECT_EQ(narrow[i].right - narrow[i].left, 1) << i;
  EXPECT_EQ(narrow.front().colour, RGB(255, 0, 0));
  EXPECT_LT(GetRValue(narrow.back().colour), 10);
  EXPECT_GT(GetBValue(narrow.back().colour), 245);

  const auto wide = GradientBands(10, 250, RGB(0, 0, 0), RGB(200, 200, 200), 100);
  ASSERT_EQ(wide.size(), 100u);
  EXPECT_EQ(wide.front().left, 10);
  EXPECT_EQ(wide[98].right - wide[98].left, 2);
  EXPECT_EQ(wide.back().right, 260);  // the last band takes the remainder
  EXPECT_EQ(wide.back().right - wide.back().left, 52);

  EXPECT_EQ(GradientBands(0, 1, RGB(1, 2, 3), RGB(9, 9, 9), 100).size(), 1u);
  EXPECT_EQ(GradientBands(0, 0, RGB(1, 2, 3), RGB(9, 9, 9), 100).size(), 1u);
}

class TextLabelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(parent_.CreateIndirect(&kTemplate, nullptr)); }
  void TearDown() override { parent_.DestroyWindow(); }
  static inline const DialogTemplate kTemplate{
      WS_POPUP | WS_VISIBLE,
      0,
      0,
      86,
      60,
      L"",
      {{WC_STATIC, L"Version 1.80", 1028, WS_VISIBLE | SS_CENTER, 4, 4, 78, 12},
       {WC_STATIC, L"Searching for logger...", 1018, WS_VISIBLE | SS_LEFT, 4, 20, 78, 10},
       {WC_STATIC, L"gradient", 1030, WS_VISIBLE | SS_CENTERIMAGE, 4, 34, 78, 14}}};
  platform::host::HeadlessHost host_;
  CDialog parent_;
};

struct NoticeCatcher : CDialog {
  int linkClicks = 0;
  UINT from = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_LINKCLICK) {
      ++linkClicks;
      from = static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->idFrom);
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(TextLabelTest, LooksThePageUseAndTheirPicture) {
  CTextLabel version, state, band;
  ASSERT_TRUE(version.Attach(1028, &parent_));
  ASSERT_TRUE(state.Attach(1018, &parent_));
  ASSERT_TRUE(band.Attach(1030, &parent_));
  version.SetFontSize(10).SetFontBold(true).SetTextColor(RGB(51, 68, 85)).SetBkColor(RGB(255, 255, 206));
  state.SetTextColor(RGB(255, 0, 0));
  band.SetBkColor(RGB(255, 0, 0), RGB(0, 0, 255), true).SetTextColor(RGB(255, 255, 255)).SetText3D(true, true);
  EXPECT_TRUE(version.IsBold());
  EXPECT_EQ(version.GetFontHeight(), -13);
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  host_.Screenshot("qv_text_label.png");
}

TEST_F(TextLabelTest, FlashingTogglesOnTheTimerAndStops) {
  CTextLabel label;
  ASSERT_TRUE(label.Attach(1018, &parent_));
  label.FlashText(true);
  EXPECT_EQ(label.GetFlashMode(), 1);
  EXPECT_FALSE(label.IsFlashOn());
  host_.Script("wait 510\n");
  host_.RunPending();
  host_.ResetQuit();
  EXPECT_TRUE(label.IsFlashOn());
  label.FlashText(false);
  EXPECT_EQ(label.GetFlashMode(), 0);
}

TEST(TextLabelNoticeTest, ATapTellsTheParentOnlyWhenAsked) {
  platform::host::HeadlessHost host;
  NoticeCatcher parent;
  const DialogTemplate t{WS_POPUP | WS_VISIBLE, 0, 0, 86, 30, L"", {{WC_STATIC, L"link", 1022, WS_VISIBLE, 4, 4, 78, 12}}};
  ASSERT_TRUE(parent.CreateIndirect(&t, nullptr));
  CTextLabel label;
  ASSERT_TRUE(label.Attach(1022, &parent));
  label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(parent.linkClicks, 0);
  label.SetLink(true, true);
  label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(parent.linkClicks, 1);
  EXPECT_EQ(parent.from, 1022u);
  parent.DestroyWindow();
}

}  // namespace
