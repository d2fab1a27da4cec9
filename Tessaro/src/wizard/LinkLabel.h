// The installer's static text with its own painting: text and background colours or a
// colour gradient, a font built from adjustable parts, flashing, raised 3-D text, rotated
// text, sunken or bordered frames, and a link mode in which a click opens a web address or
// a mail message. It takes over an ordinary static control (SubclassDlgItem) and its font.
//
// Every setting returns the label so that calls chain; each that changes the look redraws
// at once.
#pragma once

#include <string>

#include "mfc/framework.h"

class CLinkLabel : public CStatic {
 public:
  enum LinkMode { kNoLink = 0, kWebLink = 1, kMailLink = 2 };
  // Where the 3-D highlight copy of the text lies.
  enum Direction3D { kRaisedDownRight = 0, kRaisedUpLeft = 1 };
  // The notification code a click sends the parent (in WM_NOTIFY) when notify is on.
  static constexpr UINT kLinkClicked = 0x8200;
  static constexpr UINT_PTR kFlashTimer = 1;
  static constexpr UINT kFlashMs = 500;
  // The gradient is painted in at most this many bands.
  static constexpr int kMaxGradientBands = 100;

  CLinkLabel();
  ~CLinkLabel() override;

  virtual CLinkLabel& SetText(LPCTSTR text);
  virtual CLinkLabel& SetBkColor(COLORREF background, COLORREF gradientEnd = 0, bool gradient = false);
  virtual CLinkLabel& SetTextColor(COLORREF colour);
  virtual CLinkLabel& SetText(const std::wstring& text);
  virtual CLinkLabel& SetFontBold(bool bold);
  virtual CLinkLabel& SetFontName(LPCTSTR faceName, BYTE charSet = ANSI_CHARSET);
  virtual CLinkLabel& SetFontUnderline(bool underline);
  virtual CLinkLabel& SetFontItalic(bool italic);
  virtual CLinkLabel& SetFontSize(int points);
  virtual CLinkLabel& SetSunken(bool sunken);
  virtual CLinkLabel& SetBorder(bool border);
  virtual CLinkLabel& SetTransparent(bool transparent);
  virtual CLinkLabel& FlashText(bool flash);
  virtual CLinkLabel& FlashBackground(bool flash);
  virtual CLinkLabel& SetLink(bool link, bool notify);
  virtual CLinkLabel& SetLinkCursor(HCURSOR cursor);
  virtual CLinkLabel& SetText3D(bool on, int direction = kRaisedDownRight);
  virtual CLinkLabel& SetRotationAngle(UINT degrees, bool rotate);
  virtual CLinkLabel& SetText3DHiliteColor(COLORREF colour);
  virtual CLinkLabel& SetFont(LONG height, LONG width, LONG escapement, LONG orientation, LONG weight, BYTE italic,
                              BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                              BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName, bool rotate);
  virtual CLinkLabel& SetMailLink(bool link, bool notify);
  virtual CLinkLabel& SetLinkTarget(LPCTSTR target);
  // The stored target, or the window text when none is stored.
  virtual std::wstring GetLinkTarget() const;

  const LOGFONT& Font() const { return lf_; }
  HFONT FontHandle() const { return font_; }
  int LinkModeOf() const { return linkMode_; }
  bool IsTransparent() const { return transparent_; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RemakeFont();
  void RedrawNow();
  void Paint();
  void PaintBackground(HDC dc, const RECT& r) const;
  void OnClick();
  void StartFlashing(bool text);

  std::wstring text_;
  COLORREF textColour_;
  COLORREF backColour_ = 0;
  COLORREF gradientEnd_ = 0;
  bool customBack_ = false;
  bool gradient_ = false;
  HBRUSH defaultBrush_ = nullptr;  // the button face
  HBRUSH customBrush_ = nullptr;
  bool transparent_ = false;
  LOGFONT lf_{};
  HFONT font_ = nullptr;
  bool text3D_ = false;
  int direction3D_ = kRaisedDownRight;
  COLORREF highlight3D_ = RGB(255, 255, 255);
  bool rotate_ = false;
  bool flashText_ = false;
  bool flashBackground_ = false;
  bool shown_ = true;  // the flash phase: text shown
  int linkMode_ = kNoLink;
  bool notify_ = false;
  std::wstring linkTarget_;
  HCURSOR linkCursor_ = nullptr;
};
