// CThumb: one info box. It never draws to the screen: every operation redraws (part of) its
// own memory bitmap, and the next frame copies that bitmap where the layout places it.
//
// Bitmap layout (width = sum of the segment widths, height 50):
//   title mode 0   a blue band at the top with the title in white (16-pixel font, or the
//                  15-pixel thin font when the title does not fit)
//   title mode 1   a blue band at the left edge with the title running upwards
//   value row      between the band and the unit line: one big value or up to four
//                  side-by-side segment texts; a leading "#" highlights (white on red)
//   unit line      the bottom rows: the unit name, the segment captions or a state text
//   the whole box  background RGB(240, 240, 240), black one-pixel frame drawn last
//
// Threads: the position, optimisation, user-interface and paint threads all reach a box.
// Callers take no lock; each public operation holds the box's own drawing guard, so two
// threads never draw into the memory DC (or blit from it) at the same time.
#pragma once

#include <mutex>
#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"
#include "gdi/cdc.h"
#include "gdi/gdi_object.h"

inline constexpr int kThumbSegments = 4;
inline constexpr int kThumbHeight = 50;
inline constexpr int kThumbUnitCaches = 5;
inline constexpr COLORREF kThumbBackground = RGB(240, 240, 240);
inline constexpr COLORREF kThumbTitleBand = RGB(64, 64, 255);
inline constexpr COLORREF kThumbHighlight = RGB(192, 0, 0);

// The state codes SetState takes.
enum ThumbState : int {
  ThumbStateRedraw = -999,   // draw the current state's texts again
  ThumbStateInvalidate = -2, // back to value mode; the unit caches are forgotten
  ThumbStateValue = -1,
  ThumbStateNotConnected = 0,
  ThumbStateNotReceiving = 1,
  ThumbStateNoValue = 2,
  ThumbStateNotAvailable = 3,
  ThumbStateWaiting = 4,
  ThumbStateOff = 5,
};

// Title band placement.
enum ThumbTitleMode : int { ThumbTitleTop = 0, ThumbTitleLeft = 1, ThumbTitleNone = 2 };

class CThumb {
 public:
  // screen: the screen DC the bitmap is made compatible with (null in tools and tests: then
  // a 24-bit bitmap); widths: four segment widths, 0 for segments the kind does not have.
  CThumb(HDC screen, const int widths[kThumbSegments], int height);
  virtual ~CThumb();
  CThumb(const CThumb&) = delete;
  CThumb& operator=(const CThumb&) = delete;

  // Kinds that pull their value fetch it, store it and call Update. The base draws "???".
  virtual void Refresh();
  // Pushed values. The base draws "???" ("?????" for SetField): a call on a kind that does
  // not take that operation shows question marks.
  virtual void SetInt(int value);
  virtual void SetValue(float value);
  virtual void SetField(int field, float value);
  // Formats the stored values in the current units and redraws. The base calls Refresh.
  virtual void Update();
  virtual void SetTitle(LPCTSTR title);
  virtual void DrawSegments(const CString texts[kThumbSegments]);
  virtual void DrawValue(const CString& text);
  virtual void DrawSegmentText(const CString& text, int segment);
  virtual void DrawSegmentLabels(const CString texts[kThumbSegments]);
  virtual void DrawUnit(const CString& text);
  // 0..5 show a state text instead of the value; -2 goes back to value mode and forgets the
  // unit caches; -999 redraws the current state; the current state again changes nothing.
  virtual void SetState(int state);
  int GetState() const { return iState; }

  int Width() const { return iWidth; }
  int Height() const { return iHeight; }
  int SegmentWidth(int i) const { return i >= 0 && i < kThumbSegments ? aiWidths[i] : 0; }
  const CString& Title() const { return sTitle; }
  int TitleMode() const { return iTitleMode; }

  // What the bitmap shows now, for tests, tools and the live view: the value row, the unit
  // line, the segments and their captions (without the "#" marks, which set the flags).
  const CString& ValueText() const { return sValue; }
  const CString& UnitText() const { return sUnit; }
  const CString& SegmentText(int i) const { return asSegment[i & 3]; }
  const CString& LabelText(int i) const { return asLabel[i & 3]; }
  bool ValueHighlighted() const { return bValueHighlighted; }
  bool SegmentHighlighted(int i) const { return abSegmentHighlighted[i & 3]; }

  // The texts the bitmap shows now, as drawn: the title first, then one line per text row
  // from the top, the texts of a row from the left separated by a blank. State texts,
  // segment captions and table cells all count; a text painted over is gone.
  std::vector<CString> DrawnLines() const;

  CDC& MemoryDC() { return dcMem; }
  // Copies rows [sourceY, sourceY + rows) of the bitmap to (x, y) of dc, under the guard.
  void CopyTo(CDC& dc, int x, int y, int rows, int sourceY);

  // 1 while the current layout paints the box; written only by CThumbs::Paint and read by
  // the updates on other threads (a whole word, read without a lock).
  volatile int iShown = 0;

 protected:
  using Guard = std::lock_guard<std::recursive_mutex>;
  std::recursive_mutex& Lock() const { return mtxDraw; }
  bool Drawable() const { return dcMem.m_hDC != nullptr && bmp.m_hObject != nullptr; }
  // The frame: the five-point polyline round the box with the black pen.
  void DrawFrame();
  // The first steps of every Update: false when the box is hidden or shows a state text
  // (then that state text is redrawn with stateRedraw).
  bool BeginUpdate(int stateRedraw = ThumbStateRedraw);
  // Text helpers on the memory DC. Every text drawn through Text or ClippedText is
  // remembered for DrawnLines until Fill paints over it or a text is drawn on top.
  SIZE Measure(const CString& text);
  void Text(int x, int y, const CString& text);
  void ClippedText(int x, int y, const RECT& clip, const CString& text);
  void Fill(int x, int y, int cx, int cy, COLORREF colour);
  void Fill(const RECT& rect, COLORREF colour);
  // Remembers a text drawn into the bitmap some other way.
  void NoteText(const RECT& where, const CString& text);

  int aiWidths[kThumbSegments] = {};
  int iWidth = 0;
  int iHeight = 0;
  int iState = ThumbStateValue;
  int aiUnitCache[kThumbUnitCaches] = {-1, -1, -1, -1, -1};
  int iTitleMode = ThumbTitleTop;
  int iTitleBandWidth = 0;   // mode 1: the band's width + 1, the content's left edge
  int iTitleBandHeight = 0;  // top edge of the value area
  int iUnitLineTop = 0;
  CString sTitle;
  CString sValue;
  CString sUnit;
  CString asSegment[kThumbSegments];
  CString asLabel[kThumbSegments];
  bool bValueHighlighted = false;
  bool abSegmentHighlighted[kThumbSegments] = {};
  CDC dcMem;

 private:
  struct DrawnText {
    RECT rc;
    CString text;
  };
  void ForgetTextsIn(const RECT& rect);
  std::vector<DrawnText> aDrawn;
  CBitmap bmp;
  CBitmap* pOldBitmap = nullptr;
  mutable std::recursive_mutex mtxDraw;
};

// The state text of a state code (0..5), empty for the others.
LPCTSTR ThumbStateText(int state);
// Selects a shared font into dc when it was created; otherwise dc keeps its font.
void UseThumbFont(CDC& dc, CFont& font);
// Strips a leading "#" (the highlight mark) and tells whether there was one.
bool TakeHighlight(CString& text);
