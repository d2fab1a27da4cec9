// The image button: its setting answers, the hover rules of the flat look, the click order,
// and what each state draws (screenshots in wizard_controls/, checked by pixel facts).
#include <gtest/gtest.h>

#include <algorithm>

#include "Tessaro/src/wizard/ImageButton.h"
#include "Tessaro/src/wizard/WizardArtwork.h"
#include "Tessaro/src/wizard/WizardResources.h"
#include "control_fixture.h"
#include "host/sound.h"
#include "ui/icons.h"
#include "ui/resources.h"
#include "ui/shell_execute.h"

namespace {

// Counts the owner-draw requests that reach the button.
class CountingButton : public CImageButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++draws;
    CImageButton::DrawItem(dis);
  }
  int draws = 0;
};

constexpr RECT kPlace{10, 10, 130, 134};
constexpr COLORREF kNormal = RGB(220, 230, 250);
constexpr COLORREF kHot = RGB(200, 250, 200);
constexpr COLORREF kFocus = RGB(250, 220, 220);

int Sum(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

class ImageButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterWizardResources();
  }
  // Button `id` of `style`, taken over by `button`.
  void Make(CImageButton& button, DWORD style = BS_PUSHBUTTON | WS_TABSTOP, int id = 1010, RECT r = kPlace,
            LPCTSTR text = L"") {
    ASSERT_NE(Child(WC_BUTTON, text, style, id, r), nullptr);
    ASSERT_TRUE(button.SubclassDlgItem(id, &parent));
  }
  // The picture button as the device page sets it up, in colours that tell the states apart.
  void MakePicture(CImageButton& button) {
    Make(button);
    ASSERT_EQ(button.SetBitmaps(IDB_HANDHELD, kHandheldTransparent), CImageButton::kOk);
    button.SetFlat(true);
    button.SetColor(CImageButton::kBackNormal, kNormal);
    button.SetColor(CImageButton::kBackHot, kHot);
    button.SetColor(CImageButton::kBackFocus, kFocus);
    Run();
  }
  // The handheld picture as registered, and where the button centres it.
  struct Picture {
    CBitmap bitmap;
    SIZE size{};
    POINT origin{};
    COLORREF At(int x, int y) {
      HDC dc = ::CreateCompatibleDC(nullptr);
      HGDIOBJ old = ::SelectObject(dc, bitmap);
      const COLORREF c = ::GetPixel(dc, x, y);
      ::SelectObject(dc, old);
      ::DeleteDC(dc);
      return c;
    }
  };
  void LoadPicture(Picture& p) {
    ASSERT_TRUE(p.bitmap.LoadBitmap(IDB_HANDHELD));
    BITMAP bm{};
    p.bitmap.GetBitmap(&bm);
    p.size = SIZE{bm.bmWidth, bm.bmHeight};
    p.origin = POINT{kPlace.left + (kPlace.right - kPlace.left - bm.bmWidth) / 2,
                     kPlace.top + (kPlace.bottom - kPlace.top - bm.bmHeight) / 2};
  }
};

TEST_F(ImageButtonTest, SettingsAnswerWithTheirCodes) {
  CImageButton button;
  Make(button);
  COLORREF colour = 0;
  HDC parentDc = ::GetDC(parent.m_hWnd);
  struct Case {
    const char* what;
    int result;
    int expected;
  } cases[] = {
      {"colour index 5", button.SetColor(5, RGB(1, 2, 3)), CImageButton::kOk},
      {"colour index 6", button.SetColor(6, RGB(1, 2, 3)), CImageButton::kBadColourIndex},
      {"colour index -1", button.SetColor(-1, RGB(1, 2, 3)), CImageButton::kBadColourIndex},
      {"read colour 6", button.GetColor(6, &colour), CImageButton::kBadColourIndex},
      {"alignment 3", button.SetAlign(3), CImageButton::kOk},
      {"alignment 4", button.SetAlign(4), CImageButton::kBadAlignment},
      {"shade 255", button.OffsetColor(0, 255), CImageButton::kOk},
      {"shade -255", button.OffsetColor(0, -255), CImageButton::kOk},
      {"shade 300", button.OffsetColor(0, 300), CImageButton::kBadValue},
      {"shade -256", button.OffsetColor(0, -256), CImageButton::kBadValue},
      {"shade on colour 6", button.OffsetColor(6, 10), CImageButton::kBadColourIndex},
      {"press style 1", button.SetPressedStyle(1), CImageButton::kOk},
      {"press style 2", button.SetPressedStyle(2), CImageButton::kBadPressStyle},
      {"background without transparent drawing", button.SetBk(CDC::FromHandle(parentDc)), CImageButton::kBadValue},
      {"background of no surface", (button.DrawTransparent(), button.SetBk(nullptr)), CImageButton::kBadValue},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  ::ReleaseDC(parent.m_hWnd, parentDc);
}

TEST_F(ImageButtonTest, ShadesAreClampedPerChannel) {
  CImageButton button;
  Make(button);
  button.SetColor(CImageButton::kTextNormal, RGB(250, 10, 128));
  button.OffsetColor(CImageButton::kTextNormal, 20);
  COLORREF c = 0;
  button.GetColor(CImageButton::kTextNormal, &c);
  EXPECT_EQ(c, RGB(255, 30, 148));
  button.OffsetColor(CImageButton::kTextNormal, -40);
  button.GetColor(CImageButton::kTextNormal, &c);
  EXPECT_EQ(c, RGB(215, 0, 108));
}

TEST_F(ImageButtonTest, AMissingBitmapAnswers1AndLeavesNoImage) {
  CImageButton button;
  MakePicture(button);
  ASSERT_TRUE(button.HasImage());
  EXPECT_EQ(button.SetBitmaps(4999u, RGB(255, 255, 255)), CImageButton::kCannotLoad);
  EXPECT_FALSE(button.HasImage());
  Run();
  RECT inside = kPlace;
  ::InflateRect(&inside, -2, -2);
  for (COLORREF c : Pixels(inside)) ASSERT_EQ(c, kNormal) << "only the background is left";
  // A missing second bitmap fails the whole setting as well.
  EXPECT_EQ(button.SetBitmaps(IDB_HANDHELD, kHandheldTransparent, 4999u, 0), CImageButton::kCannotLoad);
  EXPECT_FALSE(button.HasImage());
}

TEST_F(ImageButtonTest, TheButtonTypeDecidesDefaultAndCheckBoxAndBecomesOwnerDrawn) {
  CImageButton plain, byDefault, check;
  Make(plain, BS_PUSHBUTTON, 1, RECT{0, 0, 40, 20});
  Make(byDefault, BS_DEFPUSHBUTTON, 2, RECT{0, 30, 40, 50});
  Make(check, BS_AUTOCHECKBOX, 3, RECT{0, 60, 40, 80});
  for (CImageButton* b : {&plain, &byDefault, &check})
    EXPECT_EQ(b->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_FALSE(plain.IsDefault());
  EXPECT_TRUE(byDefault.IsDefault());
  EXPECT_TRUE(check.IsCheckBox());
  EXPECT_FALSE(plain.IsCheckBox());
  EXPECT_EQ(byDefault.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(plain.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON);
  // The dialog manager moving the default keeps the owner drawing.
  plain.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_TRUE(plain.IsDefault());
  EXPECT_EQ(plain.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST_F(ImageButtonTest, HoveringAFlatButtonRedrawsOnceAndLeavingRestoresTheFlatLook) {
  CountingButton button;
  MakePicture(button);
  button.draws = 0;
  Run("hover 60 60");
  EXPECT_TRUE(button.IsHovered());
  EXPECT_EQ(button.draws, 1);
  Run("hover 62 61\nhover 70 90");
  EXPECT_EQ(button.draws, 1) << "moving within the button draws nothing new";
  Run("hover 200 200");
  EXPECT_FALSE(button.IsHovered());
  EXPECT_EQ(button.draws, 2);
  Run("hover 210 210");
  EXPECT_EQ(button.draws, 2);
}

TEST_F(ImageButtonTest, OnlyTheFlatLookHoversAndADragFromOutsideDoesNot) {
  CountingButton button;
  MakePicture(button);
  button.SetFlat(false);
  Run("hover 60 60");
  EXPECT_FALSE(button.IsHovered());
  Run("hover 200 200");
  button.SetFlat(true);
  // The stylus went down elsewhere (the button does not capture it) and moves over.
  Run("down 200 200\nmove 60 60");
  EXPECT_FALSE(button.IsHovered());
  Run("up 60 60");
}

TEST_F(ImageButtonTest, LosingTheFocusOrBeingDisabledEndsTheHover) {
  CImageButton button, next;
  MakePicture(button);
  Make(next, BS_PUSHBUTTON | WS_TABSTOP, 2, RECT{150, 10, 230, 40}, L"Next");
  for (auto end : {+[](CImageButton& b) { b.SendMessage(WM_CANCELMODE); },
                   +[](CImageButton& b) { b.SendMessage(WM_KILLFOCUS); }}) {
    Run("hover 200 200\nhover 60 60");
    ASSERT_TRUE(button.IsHovered());
    end(button);
    EXPECT_FALSE(button.IsHovered());
  }
  Run("hover 200 200\nhover 60 60");
  button.SetFocus();
  button.EnableWindow(FALSE);
  EXPECT_FALSE(button.IsHovered());
  EXPECT_EQ(::GetFocus(), next.m_hWnd) << "the focus moves on to the next tab stop";
}

TEST_F(ImageButtonTest, ADoubleClickCountsAsTwoClicks) {
  CImageButton button;
  MakePicture(button);
  Run("tap 60 60\ntap 60 60");
  EXPECT_EQ(parent.clicks, (std::vector<WORD>{1010, 1010}));
}

TEST_F(ImageButtonTest, ClickTakesTheFocusAndDoesTheFirstThingThatApplies) {
  platform::ui::ClearShellRequests();
  platform::ui::SetShellOpener([](const platform::ui::ShellRequest&) { return true; });
  CImageButton link, check;
  Make(link, BS_PUSHBUTTON, 1, RECT{10, 10, 100, 40}, L"Web");
  Make(check, BS_AUTOCHECKBOX, 2, RECT{10, 50, 100, 80}, L"Check");
  link.SetURL(L"http://example.org/glide");
  check.SetURL(L"http://example.org/unused");
  Run("tap 50 25");
  EXPECT_EQ(::GetFocus(), link.m_hWnd);
  auto requests = platform::ui::ShellRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].verb, L"open");
  EXPECT_EQ(requests[0].file, L"http://example.org/glide");
  EXPECT_EQ(requests[0].show, SW_SHOWMAXIMIZED);

  // Check-box mode comes first: it toggles and opens nothing.
  Run("tap 50 65");
  EXPECT_EQ(check.GetCheck(), 1);
  EXPECT_EQ(check.SendMessage(BM_GETCHECK), 1);
  Run("wait 600\ntap 50 65");
  EXPECT_EQ(check.GetCheck(), 0);
  EXPECT_EQ(platform::ui::ShellRequests().size(), 1u);
  EXPECT_EQ(parent.clicks, (std::vector<WORD>{1, 2, 2})) << "the page hears of every click";
  // A plain push button has no checked state.
  link.SetCheck(1);
  EXPECT_EQ(link.GetCheck(), 0);
  platform::ui::SetShellOpener(nullptr);
}

TEST_F(ImageButtonTest, APopupMenuOpensBelowTheButtonAndItsCommandGoesToTheOwner) {
  platform::ui::RegisterMenuTemplate(4301, {platform::ui::MenuTemplateItem(
                                               L"Menu", 0, MF_POPUP,
                                               {platform::ui::MenuTemplateItem(L"Eins", 501),
                                                platform::ui::MenuTemplateItem(L"Zwei", 502)})});
  CImageButton button;
  MakePicture(button);
  EXPECT_EQ(button.SetMenu(4399, parent.m_hWnd), CImageButton::kCannotLoad);
  ASSERT_EQ(button.SetMenu(4301, parent.m_hWnd), CImageButton::kOk);
  button.SetMenuCallback(parent.m_hWnd, WM_APP + 5, 77);
  Run("tap 60 60\nkey 40\nkey 40\nkey 13");
  ASSERT_EQ(parent.appMessages.size(), 1u) << "the notice before the menu opens";
  EXPECT_EQ(parent.appMessages[0].message, static_cast<UINT>(WM_APP + 5));
  EXPECT_EQ(parent.appMessages[0].lParam, 77);
  // The click reaches the page; the chosen command follows, posted.
  EXPECT_EQ(parent.clicks, (std::vector<WORD>{1010, 502}));
}

TEST_F(ImageButtonTest, HoverAndClickSoundsPlay) {
  platform::host::ClearPlayedSounds();
  CImageButton button;
  MakePicture(button);
  button.SetSound(L"\\Windows\\hover.wav");
  button.SetSound(L"\\Windows\\click.wav", nullptr, true);
  Run("hover 60 60\nhover 61 61\ntap 60 60");
  std::vector<std::wstring> names;
  for (const auto& played : platform::host::PlayedSounds()) names.push_back(played.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"\\Windows\\hover.wav", L"\\Windows\\click.wav"}));
}

TEST_F(ImageButtonTest, TransparentDrawingShowsTheParentBehindTheButton) {
  CImageButton button;
  Make(button);
  button.DrawTransparent();
  ASSERT_EQ(button.SetBitmaps(IDB_HANDHELD, kHandheldTransparent), CImageButton::kOk);
  Run();
  Shot("image_button_transparent");
  Picture picture;
  LoadPicture(picture);
  EXPECT_EQ(Pixel(kPlace.left + 1, kPlace.top + 1), ControlParent::kBackground);
  EXPECT_EQ(Pixel(picture.origin.x, picture.origin.y), ControlParent::kBackground);
  HDC parentDc = ::GetDC(parent.m_hWnd);
  EXPECT_EQ(button.SetBk(CDC::FromHandle(parentDc)), CImageButton::kOk);
  ::ReleaseDC(parent.m_hWnd, parentDc);
}

TEST_F(ImageButtonTest, TheTooltipShowsWhileThePointerRestsOnTheButton) {
  CImageButton button;
  MakePicture(button);
  button.SetTooltipText(L"PDA verbinden");
  const COLORREF tip = ::GetSysColor(COLOR_INFOBK);
  Run("hover 60 60\nwait 600");
  Shot("image_button_tooltip");
  EXPECT_EQ(Pixel(64, 84), tip) << "below the pointer";
  Run("hover 200 200\nwait 100");
  EXPECT_NE(Pixel(64, 84), tip);
  button.ActivateTooltip(false);
  Run("hover 60 60\nwait 600");
  EXPECT_NE(Pixel(64, 84), tip);
}

TEST_F(ImageButtonTest, EachStateDrawsItsOwnLook) {
  CImageButton button;
  MakePicture(button);
  Picture picture;
  LoadPicture(picture);
  // A transparent (white) pixel of the picture and an opaque one.
  POINT clear{-1, -1}, solid{-1, -1};
  for (int y = 0; y < picture.size.cy && (clear.x < 0 || solid.x < 0); ++y)
    for (int x = 0; x < picture.size.cx; ++x) {
      const COLORREF c = picture.At(x, y);
      if (c == kHandheldTransparent && clear.x < 0) clear = POINT{x, y};
      if (c != kHandheldTransparent && solid.x < 0 && x > 2 && y > 2) solid = POINT{x, y};
    }
  ASSERT_GE(clear.x, 0);
  ASSERT_GE(solid.x, 0);
  auto screenOf = [&](POINT p, int dx = 0, int dy = 0) {
    return Pixel(picture.origin.x + p.x + dx, picture.origin.y + p.y + dy);
  };
  const int right = kPlace.right - 1, bottom = kPlace.bottom - 1;

  // Normal: flat, no edge, the picture's white shows the background.
  Run("hover 200 200");
  Shot("image_button_normal");
  EXPECT_EQ(Pixel(kPlace.left, kPlace.top), kNormal);
  EXPECT_EQ(Pixel(right, bottom), kNormal);
  EXPECT_EQ(screenOf(clear), kNormal);
  EXPECT_EQ(screenOf(solid), picture.At(solid.x, solid.y));

  // Hot: the raised edge, light at the top left and dark at the bottom right.
  Run("hover 60 60");
  Shot("image_button_hot");
  EXPECT_EQ(Pixel(kPlace.left + 5, kPlace.top + 5), kHot);
  EXPECT_GT(Sum(Pixel(kPlace.left, kPlace.top)), Sum(kHot));
  EXPECT_LT(Sum(Pixel(right, bottom)), Sum(kHot));
  EXPECT_EQ(screenOf(clear), kHot);

  // Pressed: the sunken edge (dark at the top left) and the picture one pixel right and down.
  Run("down 60 60");
  Shot("image_button_pressed");
  EXPECT_LT(Sum(Pixel(kPlace.left, kPlace.top)), Sum(kHot));
  EXPECT_EQ(screenOf(solid, 1, 1), picture.At(solid.x, solid.y));
  Run("up 60 60\nhover 200 200");

  // Focused with the flat focus rectangle: its dots run 3 pixels inside the edge.
  button.DrawFlatFocus(true);
  button.SetFocus();
  Run();
  Shot("image_button_focused");
  EXPECT_EQ(Pixel(kPlace.left + 1, kPlace.top + 1), kFocus);
  int dots = 0;
  for (int x = kPlace.left + 3; x < kPlace.right - 3; ++x) dots += Pixel(x, kPlace.top + 3) != kFocus;
  EXPECT_GT(dots, 10);

  // Disabled: every drawn pixel of the picture is grey.
  button.EnableWindow(FALSE);
  Run();
  Shot("image_button_disabled");
  int greyed = 0;
  for (int y = 0; y < picture.size.cy; ++y)
    for (int x = 0; x < picture.size.cx; ++x) {
      if (picture.At(x, y) == kHandheldTransparent) continue;
      const COLORREF c = screenOf(POINT{x, y});
      ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << x << "," << y;
      ++greyed;
    }
  EXPECT_GT(greyed, 100);
}

TEST_F(ImageButtonTest, TextStandsBesideAboveOrOverTheImage) {
  // A small red square as the image, the text in black on white: where the red lies tells
  // the alignment.
  HDC dc = ::CreateCompatibleDC(nullptr);
  auto square = [&] {
    HBITMAP b = ::CreateCompatibleBitmap(::GetDC(nullptr), 16, 16);
    HGDIOBJ old = ::SelectObject(dc, b);
    RECT all{0, 0, 16, 16};
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(dc, &all, red);
    ::DeleteObject(red);
    ::SelectObject(dc, old);
    return b;
  };
  CImageButton button;
  Make(button, BS_PUSHBUTTON, 7, RECT{10, 150, 210, 230}, L"Glider");
  button.SetColor(CImageButton::kBackNormal, RGB(255, 255, 255));
  ASSERT_EQ(button.SetBitmaps(square(), RGB(0, 255, 0)), CImageButton::kOk);
  struct Case {
    int alignment;
    POINT red;  // screen point that must be red
  } cases[] = {{CImageButton::kImageLeft, {10 + 3 + 8, 190}},
               {CImageButton::kImageRight, {210 - 3 - 8, 190}},
               {CImageButton::kImageAbove, {110, 150 + 3 + 8}},
               {CImageButton::kImageOver, {110 - 8, 190 - 8}}};
  for (const auto& c : cases) {
    button.SetAlign(c.alignment);
    Run();
    Shot("image_button_align_" + std::to_string(c.alignment));
    EXPECT_EQ(Pixel(c.red.x, c.red.y), RGB(255, 0, 0)) << c.alignment;
  }
  ::DeleteDC(dc);
}

}  // namespace

namespace {

// The icon the image button shows in the icon tests: the installer's own (icon 128).
TEST_F(ImageButtonTest, IconsShowInEveryStateAndTheGreyCopyInTheNormalOne) {
  CImageButton button;
  Make(button, BS_PUSHBUTTON | WS_TABSTOP, 1010, kPlace, L"Setup");
  EXPECT_EQ(button.SetIcons(9999), CImageButton::kCannotLoad);
  EXPECT_FALSE(button.HasImage());
  ASSERT_EQ(button.SetIcons(IDI_INSTALLER, CImageButton::kGreyCopy), CImageButton::kOk);
  ASSERT_TRUE(button.HasIcon());
  button.SetFlat(true);
  button.SetAlign(CImageButton::kImageAbove);
  button.SetColor(CImageButton::kBackNormal, kNormal);
  button.SetColor(CImageButton::kBackHot, kHot);
  button.SetColor(CImageButton::kBackFocus, kFocus);
  Run();
  // The icon stands centred, its top at the margin; its size is twice its hot spot (32).
  const int left = kPlace.left + (kPlace.right - kPlace.left - 32) / 2, top = kPlace.top + 3;
  auto iconPixels = [&](int dx = 0, int dy = 0) {
    std::vector<COLORREF> all;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) all.push_back(Pixel(left + x + dx, top + y + dy));
    return all;
  };
  // Pixels of a strong colour (the parcel, the arrow); the pale backgrounds and the edges
  // where a grey icon meets them are not.
  auto coloured = [](const std::vector<COLORREF>& pixels, COLORREF) {
    int n = 0;
    for (COLORREF c : pixels) {
      const int high = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
      const int low = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
      n += high - low > 60;
    }
    return n;
  };

  Run("hover 300 300");
  Shot("image_button_icon_normal");
  EXPECT_EQ(coloured(iconPixels(), kNormal), 0) << "the normal state shows the grey copy";
  Run("hover 70 40");
  Shot("image_button_icon_hot");
  EXPECT_GT(coloured(iconPixels(), kHot), 100) << "hovered: the icon in its colours";
  Run("down 70 40");
  Shot("image_button_icon_pressed");
  EXPECT_GT(coloured(iconPixels(1, 1), kHot), 100);
  Run("up 70 40\nhover 300 300");
  button.DrawFlatFocus(true);
  button.SetFocus();
  Run();
  Shot("image_button_icon_focused");
  button.EnableWindow(FALSE);
  Run();
  Shot("image_button_icon_disabled");
  EXPECT_EQ(coloured(iconPixels(), kNormal), 0) << "disabled: greyed";

  // Handles: the caller's icons stay the caller's; without a second one the icon shows in
  // every state.
  HICON mine = ::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_INSTALLER));
  button.EnableWindow(TRUE);
  ASSERT_EQ(button.SetIcons(mine), CImageButton::kOk);
  Run("hover 300 300");
  EXPECT_GT(coloured(iconPixels(), kNormal), 100);
  EXPECT_TRUE(platform::ui::IsIcon(mine));
}

}  // namespace
