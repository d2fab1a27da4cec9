// The link label: text and font settings, links and their targets, flashing, and what each
// look draws (screenshots in wizard_controls/, checked by pixel facts).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Tessaro/src/wizard/LinkLabel.h"
#include "control_fixture.h"
#include "ui/shell_execute.h"

namespace {

// Counts the paints that reach the label.
class CountingLabel : public CLinkLabel {
 public:
  int paints = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) ++paints;
    return CLinkLabel::WindowProc(message, wParam, lParam);
  }
};

constexpr COLORREF kInk = RGB(0, 0, 160);

class LinkLabelTest : public ControlTest {
 protected:
  void Make(CLinkLabel& label, LPCTSTR text, RECT r = RECT{10, 10, 230, 40}, DWORD style = SS_LEFT, int id = 1005) {
    ASSERT_NE(Child(WC_STATIC, text, style, id, r), nullptr);
    ASSERT_TRUE(label.SubclassDlgItem(id, &parent));
  }
  void SetUp() override {
    ControlTest::SetUp();
    platform::ui::ClearShellRequests();
    platform::ui::SetShellOpener([](const platform::ui::ShellRequest&) { return true; });
  }
  void TearDown() override {
    platform::ui::SetShellOpener(nullptr);
    ControlTest::TearDown();
  }
  static int CountOf(const std::vector<COLORREF>& pixels, COLORREF colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
};

TEST_F(LinkLabelTest, SettingTheSameTextTwiceRedrawsOnce) {
  CountingLabel label;
  Make(label, L"-");
  Run();
  label.paints = 0;
  label.SetText(L"ARM").SetText(L"ARM");
  Run();
  EXPECT_EQ(label.paints, 1);
  EXPECT_EQ(label.GetLinkTarget(), L"ARM") << "the window text follows";
  label.SetText(std::wstring(L"SH3"));
  Run();
  EXPECT_EQ(label.paints, 2);
}

TEST_F(LinkLabelTest, SizeAndBoldMakeTheFont) {
  CLinkLabel label;
  Make(label, L"Willkommen");
  label.SetFontBold(true).SetFontSize(14);
  // 14 points at the screen's 96 pixels per inch.
  EXPECT_EQ(label.Font().lfHeight, -19);
  EXPECT_EQ(label.Font().lfWeight, FW_BOLD);
  LOGFONT made{};
  ::GetObject(label.FontHandle(), sizeof made, &made);
  EXPECT_EQ(made.lfHeight, -19);
  EXPECT_EQ(made.lfWeight, 700);
  label.SetFontBold(false).SetFontSize(8).SetFontItalic(true).SetFontUnderline(true).SetRotationAngle(90, false);
  ::GetObject(label.FontHandle(), sizeof made, &made);
  EXPECT_EQ(made.lfWeight, 400);
  EXPECT_EQ(made.lfHeight, -11);
  EXPECT_EQ(made.lfItalic, 1);
  EXPECT_EQ(made.lfUnderline, 1);
  EXPECT_EQ(made.lfEscapement, 900);
  EXPECT_EQ(made.lfOrientation, 900);
}

TEST_F(LinkLabelTest, AClickOpensTheLinkOrItsOwnText) {
  struct Case {
    const char* what;
    bool mail;
    LPCTSTR target;  // null: none stored
    LPCTSTR verb;
    LPCTSTR opened;
    int show;
  } cases[] = {
      {"web link without target", false, nullptr, L"open", L"http://sorvane.example/", SW_SHOWNORMAL},
      {"web link with target", false, L"http://example.org/x", L"open", L"http://example.org/x", SW_SHOWNORMAL},
      {"mail link with target", true, L"pilot@example.org", L"", L"mailto:pilot@example.org", SW_SHOWNORMAL},
      {"mail link without target", true, nullptr, L"", L"mailto:http://sorvane.example/", SW_SHOWNORMAL},
  };
  int id = 2000;
  for (const auto& c : cases) {
    platform::ui::ClearShellRequests();
    CLinkLabel label;
    Make(label, L"http://sorvane.example/", RECT{10, 10, 230, 40}, SS_LEFT, ++id);
    if (c.mail) label.SetMailLink(true, false);
    else label.SetLink(true, false);
    if (c.target) label.SetLinkTarget(c.target);
    Run("tap 20 20");
    auto requests = platform::ui::ShellRequests();
    ASSERT_EQ(requests.size(), 1u) << c.what;
    EXPECT_EQ(requests[0].verb, c.verb) << c.what;
    EXPECT_EQ(requests[0].file, c.opened) << c.what;
    EXPECT_EQ(requests[0].show, c.show) << c.what;
    label.DestroyWindow();
  }
}

TEST_F(LinkLabelTest, WithNotifyTheParentHearsOfTheClickAndNothingOpens) {
  CLinkLabel label;
  Make(label, L"http://sorvane.example/", RECT{10, 10, 230, 40}, SS_LEFT, 1017);
  label.SetLink(true, true);
  EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
  Run("tap 20 20");
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].idFrom, 1017u);
  EXPECT_EQ(parent.notices[0].code, 0x8200u);
  EXPECT_EQ(parent.notices[0].hwndFrom, label.m_hWnd);
  EXPECT_TRUE(platform::ui::ShellRequests().empty());
  // Without a link a click does nothing.
  label.SetLink(false, false);
  EXPECT_FALSE(label.GetStyle() & SS_NOTIFY);
  Run("tap 20 20");
  EXPECT_EQ(parent.notices.size(), 1u);
  EXPECT_TRUE(platform::ui::ShellRequests().empty());
}

TEST_F(LinkLabelTest, FlashingTextIsHiddenEveryOtherHalfSecond) {
  CLinkLabel label;
  Make(label, L"Achtung");
  label.SetTextColor(kInk).SetBkColor(RGB(255, 255, 255));
  const RECT area{10, 10, 230, 40};
  label.FlashText(true);
  Run();
  EXPECT_GT(CountOf(Pixels(area), kInk), 20) << "shown first";
  Run("wait 500");
  EXPECT_EQ(CountOf(Pixels(area), kInk), 0);
  Run("wait 500");
  EXPECT_GT(CountOf(Pixels(area), kInk), 20);
  label.FlashText(false);
  Run("wait 500");
  EXPECT_GT(CountOf(Pixels(area), kInk), 20) << "stopped in the shown phase";
}

TEST_F(LinkLabelTest, EachLookDrawsWhatItShould) {
  CLinkLabel plain, gradient, raised, rotated, transparent, link;
  Make(plain, L"Aktualisieren", RECT{10, 10, 230, 40}, SS_LEFT, 1);
  Make(gradient, L"Gradient", RECT{10, 50, 230, 80}, SS_CENTER, 2);
  Make(raised, L"Relief", RECT{10, 90, 230, 120}, SS_LEFT, 3);
  Make(rotated, L"Steigen", RECT{10, 130, 60, 310}, SS_LEFT, 4);
  Make(transparent, L"Durchsichtig", RECT{70, 130, 230, 160}, SS_LEFT, 5);
  Make(link, L"pilot@example.org", RECT{70, 170, 230, 200}, SS_LEFT, 6);
  plain.SetTextColor(kInk).SetFontBold(true).SetFontSize(14);
  gradient.SetBkColor(RGB(0, 0, 0), RGB(250, 0, 0), true).SetTextColor(RGB(255, 255, 255));
  raised.SetTextColor(RGB(90, 90, 90)).SetText3D(true).SetText3DHiliteColor(RGB(255, 255, 0)).SetFontSize(14);
  rotated.SetTextColor(kInk).SetBkColor(RGB(255, 255, 255)).SetFontSize(12).SetRotationAngle(90, true);
  transparent.SetTransparent(true).SetTextColor(kInk);
  link.SetMailLink(true, false).SetTextColor(RGB(0, 0, 255)).SetFontUnderline(true);
  Run();
  Shot("link_label_looks");

  // Plain: the default background is the button face, the text is in its colour.
  const auto plainPixels = Pixels(RECT{10, 10, 230, 40});
  EXPECT_EQ(Pixel(228, 38), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_GT(CountOf(plainPixels, kInk), 50);

  // Gradient: black at the left, nearly red at the right, in at most 100 bands.
  EXPECT_EQ(Pixel(10, 52), RGB(0, 0, 0));
  EXPECT_GE(GetRValue(Pixel(229, 52)), 240);
  std::set<COLORREF> bands;
  for (int x = 10; x < 230; ++x) bands.insert(Pixel(x, 52));
  EXPECT_LE(bands.size(), 100u);
  EXPECT_GE(bands.size(), 50u);

  // 3-D: the highlight copy lies one pixel down and right of the text.
  int highlightBelowText = 0;
  for (int y = 90; y < 119; ++y)
    for (int x = 10; x < 229; ++x)
      if (Pixel(x + 1, y + 1) == RGB(255, 255, 0) && Pixel(x, y) == RGB(90, 90, 90)) ++highlightBelowText;
  EXPECT_GT(highlightBelowText, 10);

  // Rotated: the text runs upwards, so its ink is taller than wide.
  int left = 1000, right = -1, top = 1000, bottom = -1;
  for (int y = 130; y < 310; ++y)
    for (int x = 10; x < 60; ++x)
      if (Pixel(x, y) == kInk) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left);
  EXPECT_GT(bottom - top, 2 * (right - left));

  // Transparent: the parent shows around the text.
  EXPECT_EQ(Pixel(228, 158), ControlParent::kBackground);
  EXPECT_GT(CountOf(Pixels(RECT{70, 130, 230, 160}), kInk), 20);
}

// A label has no state of its own: hovered, pressed, disabled or given the focus, a web
// link looks as it does at rest, and only the press opens its address.
TEST_F(LinkLabelTest, AWebLinkLooksTheSameInEveryState) {
  const RECT place{10, 10, 230, 40};
  CLinkLabel link;
  Make(link, L"http://sorvane.example/", place, SS_LEFT, 7);
  link.SetLink(true, false).SetTextColor(RGB(0, 0, 255)).SetFontUnderline(true);
  Run("hover 200 200");
  Shot("link_label_normal");
  const auto normal = Pixels(place);
  EXPECT_GT(CountOf(normal, RGB(0, 0, 255)), 50);

  struct State {
    const char* name;
    std::function<void()> enter;
    size_t opened;  // shell requests once in this state
  } states[] = {
      {"hot", [&] { Run("hover 40 20"); }, 0},
      {"pressed", [&] { Run("down 40 20"); }, 1},
      {"disabled", [&] { Run("up 40 20\nhover 200 200"); link.EnableWindow(FALSE); Run(); }, 1},
      {"focused", [&] { link.EnableWindow(TRUE); link.SetFocus(); Run(); }, 1},
  };
  for (const State& state : states) {
    state.enter();
    Shot(std::string("link_label_") + state.name);
    EXPECT_EQ(platform::ui::ShellRequests().size(), state.opened) << state.name;
    EXPECT_EQ(Pixels(place), normal) << state.name;
  }
}

TEST_F(LinkLabelTest, AGradientWithNoWidthPaintsNothingAndDoesNotFail) {
  for (int width : {0, 1}) {
    CLinkLabel label;
    Make(label, L"", RECT{10, 10, 10 + width, 40}, SS_LEFT, 100 + width);
    label.SetBkColor(RGB(0, 128, 0), RGB(255, 0, 0), true);
    Run();
    if (width == 1) {
      EXPECT_EQ(Pixel(10, 20), RGB(0, 128, 0)) << "one band in the start colour";
    }
    label.DestroyWindow();
  }
}

TEST_F(LinkLabelTest, ASystemColourChangeTakesTheNewButtonFace) {
  CLinkLabel label;
  Make(label, L"");
  const int index = COLOR_BTNFACE;
  const COLORREF before = ::GetSysColor(index);
  const COLORREF changed = RGB(10, 200, 30);
  ::SetSysColors(1, &index, &changed);
  label.SendMessage(WM_SYSCOLORCHANGE);
  Run();
  EXPECT_EQ(Pixel(20, 20), changed);
  ::SetSysColors(1, &index, &before);
}

}  // namespace
