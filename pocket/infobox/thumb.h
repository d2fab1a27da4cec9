// CThumb: one info box. It never draws to the screen: every operation redraws (part of) its
// own memory bitmap, and the next frame copies that bitmap where the layout places it.
//
// Bitmap layout (width = sum of the segment widths, height 50):
//   rows 0 .. title height - 1   title band, red with the title in white
//   below                        the value (large) and, at the bottom, the unit line (small)
//   the whole box                background RGB(240, 240, 240), black one-pixel frame
//
// State (GetState): -1 a value is shown, 0..5 a state text ("n.Conn.", "n.Recv.", "---",
// "N/A", "Wait...", "OFF"), -2 after an invalidation (the next value is drawn anew).
#pragma once

#include "base/cstring.h"
#include "base/wintypes.h"
#include "gdi/cdc.h"
#include "gdi/gdi_object.h"

inline constexpr int kThumbSegments = 4;
inline constexpr int kThumbHeight = 50;
inline constexpr COLORREF kThumbBackground = RGB(240, 240, 240);
inline constexpr COLORREF kThumbTitleBand = RGB(255, 0, 0);

// The state codes SetState takes.
enum ThumbState : int {
  ThumbStateRedraw = -999,   // draw the current state again
  ThumbStateInvalidate = -2, // forget the cached values; the next value is drawn anew
  ThumbStateValue = -1,
  ThumbStateNotConnected = 0,
  ThumbStateNotReceiving = 1,
  ThumbStateNoValue = 2,
  ThumbStateNotAvailable = 3,
  ThumbStateWaiting = 4,
  ThumbStateOff = 5,
};

class CThumb {
 public:
  // screen: the screen DC the memory DC is made compatible with (may be null: then a plain
  // memory DC); widths: four segment widths, 0 for segments the kind does not have.
  CThumb(HDC screen, const int widths[kThumbSegments], int height, LPCTSTR title);
  virtual ~CThumb();
  CThumb(const CThumb&) = delete;
  CThumb& operator=(const CThumb&) = delete;

  // Pulls the value from the box's own data source and redraws. The base has no source.
  virtual int Refresh();
  // The pushed values. The base stores nothing it cannot show and draws "?????".
  virtual void SetInt(int value);
  virtual void SetValue(float value);
  virtual void SetField(int field, float value);
  // Formats the stored values with the current units and redraws the bitmap.
  virtual void Update();
  virtual void SetTitle(LPCTSTR title);
  // 0..5 show a state text instead of the value; -2 forgets the cache (and goes back to
  // value mode); -999 redraws the current state; the current state again changes nothing.
  virtual void SetState(int state);
  int GetState() const { return iState; }

  int Width() const { return iWidth; }
  int Height() const { return iHeight; }
  const CString& Title() const { return sTitle; }
  // The text the value row shows now (for tests and the live view).
  const CString& ValueText() const { return sValue; }
  const CString& UnitText() const { return sUnit; }
  CDC& MemoryDC() { return dcMem; }

  // 1 while the current layout paints the box; set only by CThumbs::Paint. Read by the fix
  // store on another thread, so it is kept whole-word.
  volatile int iShown = 0;

 protected:
  // Shows a value text and its unit (value mode): the common end of SetValue and friends.
  void ShowValue(const CString& value, const CString& unit);
  // Redraws the whole bitmap from the title, value and unit texts.
  void Redraw();
  // True when a value may be drawn: not while a state text is shown. A value pushed after
  // -2 (or in value mode) goes back to value mode.
  bool AcceptsValue() const { return iState < 0; }

  int aiWidths[kThumbSegments] = {};
  int iWidth = 0;
  int iHeight = 0;
  int iState = ThumbStateValue;
  CString sTitle;
  CString sValue;
  CString sUnit;

 private:
  void DrawTitleBand();
  CDC dcMem;
  CBitmap bmp;
  CBitmap* pOldBitmap = nullptr;
};

// The state text of a state code (0..5), empty for the others.
LPCTSTR ThumbStateText(int state);
