// CTextLabel: the program's static text with its own colours and font. It paints through an
// off-screen copy (no flicker), can fill its background with a horizontal gradient, flash its
// text, tell its parent of a tap (NM_LINKCLICK) and draw a one-pixel 3-D copy of its text.
// Every setter answers the label, so calls chain.
#pragma once

#include <vector>

#include "gdi/gdi_api.h"
#include "mfc/framework.h"

#define NM_LINKCLICK 0x8200

// One band of a gradient fill: [left, right) filled with `colour`.
struct GradientBand {
  int left;
  int right;
  COLORREF colour;
};
// The bands that fill `width` pixels from `start` to `end` in at most `stepLimit` steps; the
// last band reaches the right edge.
std::vector<GradientBand> GradientBands(int left, int width, COLORREF start, COLORREF end, int stepLimit);

class CTextLabel : public CStatic {
 public:
  CTextLabel();
  ~CTextLabel() override;

  virtual CTextLabel& SetBkColor(COLORREF colour, COLORREF endColour = 0, bool gradient = false);
  virtual CTextLabel& SetTextColor(COLORREF colour);
  virtual CTextLabel& SetText(const CString& text);
  virtual CTextLabel& SetFontBold(bool bold);
  virtual CTextLabel& SetFontName(const CString& face, BYTE charSet = 0);
  virtual CTextLabel& SetFontUnderline(bool on);
  virtual CTextLabel& SetFontItalic(bool on);
  virtual CTextLabel& SetFontSize(int points);
  virtual CTextLabel& SetSunken(bool on);
  virtual CTextLabel& SetBorder(bool on);
  virtual CTextLabel& SetTransparent(bool on);
  virtual CTextLabel& FlashText(bool on);
  virtual CTextLabel& FlashBackground(bool on);
  virtual CTextLabel& SetLink(bool link, bool notifyParent);
  virtual CTextLabel& SetLinkCursor(HCURSOR cursor);
  virtual CTextLabel& SetText3D(bool on, bool raised = true);
  virtual CTextLabel& Set3DHiliteColor(COLORREF colour);

  // Binds the label to a dialog item and takes over the font the item has.
  BOOL Attach(UINT id, CWnd* parent);
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF GetBkColor() const { return m_bkColor; }
  bool IsBold() const { return m_logFont.lfWeight >= FW_BOLD; }
  LONG GetFontHeight() const { return m_logFont.lfHeight; }
  int GetFlashMode() const { return m_flashMode; }
  bool IsFlashOn() const { return m_flashOn; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void TakeFont();
  void RebuildFont();
  void Redraw();
  void Paint(HDC target);
  void StopFlashTimer();

  COLORREF m_textColor;
  COLORREF m_hiliteColor = RGB(255, 255, 255);
  HBRUSH m_defaultBrush = nullptr;
  HBRUSH m_bkBrush = nullptr;
  LOGFONT m_logFont{};
  HFONT m_font = nullptr;
  bool m_flashOn = false;
  bool m_linkFlag = true;
  bool m_transparent = false;
  bool m_text3D = false;
  bool m_notifyParent = false;
  int m_flashMode = 0;
  HCURSOR m_linkCursor = nullptr;
  bool m_raised = true;
  bool m_gradient = false;
  COLORREF m_bkColorEnd = 0;
  COLORREF m_bkColor = 0;
  bool m_timerStarted = false;
};
