// The installer's owner-drawn push button: a bitmap beside, above or under its text, a flat
// look that shows a raised edge only while the pointer is over it, colours per state, and
// optionally a check-box behaviour, a tooltip, a popup menu, sounds and a web address that a
// click opens. It takes over an ordinary dialog button (SubclassDlgItem).
#pragma once

#include <string>

#include "mfc/framework.h"

class CImageButton : public CButton {
 public:
  // What the setting operations answer.
  enum Result {
    kOk = 0,
    kCannotLoad = 1,      // the bitmap or resource could not be loaded
    kNoMask = 2,          // the transparency mask could not be made
    kBadColourIndex = 3,  // colour index above 5
    kBadAlignment = 4,    // alignment above 3
    kBadValue = 5,        // shade outside -255..255, or no background to take
    kBadPressStyle = 6,   // press-offset style other than 0 or 1
  };
  // Where the image stands.
  enum Alignment { kImageLeft = 0, kImageAbove = 1, kImageRight = 2, kImageOver = 3 };
  // The six colours: background and text of the hovered or pressed state, the normal
  // state and the focused state.
  enum ColourIndex {
    kBackHot = 0,
    kTextHot = 1,
    kBackNormal = 2,
    kTextNormal = 3,
    kBackFocus = 4,
    kTextFocus = 5,
    kColourCount = 6
  };
  // How far image and text move while pressed: style 0 one pixel right and down, style 1
  // two pixels down.
  enum PressStyle { kPressDiagonal = 0, kPressDown = 1 };

  CImageButton();
  ~CImageButton() override;

  // Images. The second one (0: none) is shown in the normal state, neither hovered nor
  // pressed. Pixels of the transparent colour are not drawn. On failure the button keeps
  // no image.
  int SetBitmaps(UINT normalId, COLORREF transparent, UINT secondId = 0, COLORREF secondTransparent = 0);
  // Takes ownership of the bitmaps.
  int SetBitmaps(HBITMAP normal, COLORREF transparent, HBITMAP second = nullptr, COLORREF secondTransparent = 0);
  // Icons by resource id; `secondId` 0 for none or kGreyCopy for a grey copy of the first
  // (every pixel that is not black becomes the grey of its luminance). An icon's size is
  // twice its hot spot.
  static constexpr int kGreyCopy = -2;
  int SetIcons(UINT normalId, int secondId = 0);
  // The same from icon handles, which stay the caller's; `greyCopy` makes the second icon
  // the grey copy of the first (`second` is then ignored).
  int SetIcons(HICON normal, HICON second = nullptr, bool greyCopy = false);
  bool HasImage() const { return images_[0].bitmap != nullptr || images_[0].icon != nullptr; }
  bool HasIcon() const { return images_[0].icon != nullptr; }

  int SetFlat(bool flat, bool redraw = true);
  int DrawBorder(bool enable, bool redraw = true);
  int DrawFlatFocus(bool enable, bool redraw = true);
  // Off: the hover look only while a window of the program is active.
  int SetAlwaysTrack(bool always);
  int SetAlign(int alignment, bool redraw = true);
  int SetPressedStyle(int style, bool redraw = true);
  int SetImageMargins(int horizontal, int vertical, bool redraw = true);
  int SetGreyDisabledImage(bool grey, bool redraw = true);

  // Check-box mode only.
  void SetCheck(int checked, bool redraw = true);
  int GetCheck() const { return checked_ ? 1 : 0; }
  bool IsCheckBox() const { return checkBox_; }
  bool IsDefault() const { return default_; }
  bool IsHovered() const { return hovered_; }

  int SetColor(int index, COLORREF colour, bool redraw = true);
  int GetColor(int index, COLORREF* colour) const;
  // Adds `shade` to each channel of colour `index` (clamped to 0..255).
  int OffsetColor(int index, int shade, bool redraw = true);
  int SetDefaultColors(bool redraw = true);

  // A system cursor shown over the button; 0 removes it.
  int SetBtnCursor(UINT cursorId);
  void SetTooltipText(LPCTSTR text, bool activate = true);
  void SetTooltipText(UINT stringId, bool activate = true);
  void ActivateTooltip(bool active = true);
  // Transparent drawing on; the parent's background is taken again at the next paint.
  int DrawTransparent(bool redraw = false);
  // Saves the parent's background behind the button from `dc` (the parent's DC).
  int SetBk(CDC* dc);
  // Opened on click (at most 260 bytes kept); empty: none.
  int SetURL(LPCTSTR url);
  const std::wstring& GetURL() const { return url_; }
  // Popup menu `menuId` (its first submenu) shown below the button on click; the chosen
  // command is posted to `owner`. 0 removes it.
  int SetMenu(UINT menuId, HWND owner, bool redraw = true);
  // Sent (message, `value`) to `window` before the menu opens.
  int SetMenuCallback(HWND window, UINT message, LPARAM value = 0);
  // Resizes the button to its image; the margins become 0.
  int SizeToContent();
  // A wave file played on hover (`onClick` false) or on click; null removes it. The module
  // is ignored: sounds are files.
  int SetSound(LPCTSTR sound, HMODULE module = nullptr, bool onClick = false, bool async = true);

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnClicked();

 private:
  struct Image {
    HBITMAP bitmap = nullptr;
    HBITMAP mask = nullptr;  // one bit: black draws, white is transparent
    HICON icon = nullptr;    // the button's own copy
    HICON greyed = nullptr;  // made at the first disabled drawing
    int width = 0;
    int height = 0;
    bool Present() const { return bitmap || icon; }
  };
  struct Sound {
    std::wstring name;
    bool async = true;
  };
  void FreeImages();
  int MakeImage(Image& image, HBITMAP bitmap, COLORREF transparent);
  static int MakeIconImage(Image& image, HICON icon);
  void OnPointerMove(WPARAM flags);
  void CancelHover();
  void Redraw(bool redraw);
  void DrawImage(HDC dc, Image& image, int x, int y, bool grey) const;
  void TakeBackground(HDC parentDc);
  void PlaySoundOf(const Sound& sound) const;

  Image images_[2];
  bool flat_ = true;
  bool alwaysTrack_ = true;
  bool drawBorder_ = true;
  bool flatFocus_ = false;
  bool checkBox_ = false;
  bool default_ = false;
  bool checked_ = false;
  bool hovered_ = false;
  bool menuOpen_ = false;
  bool transparent_ = false;
  bool greyDisabled_ = true;
  int alignment_ = kImageLeft;
  int pressStyle_ = kPressDiagonal;
  int marginX_ = 3;
  int marginY_ = 3;
  COLORREF colours_[kColourCount]{};
  HCURSOR cursor_ = nullptr;
  CToolTipCtrl* tooltip_ = nullptr;
  HBITMAP background_ = nullptr;  // the parent's pixels behind the button
  std::wstring url_;
  HMENU menu_ = nullptr;
  HWND menuOwner_ = nullptr;
  HWND callbackWindow_ = nullptr;
  UINT callbackMessage_ = 0;
  LPARAM callbackValue_ = 0;
  Sound hoverSound_;
  Sound clickSound_;
};
