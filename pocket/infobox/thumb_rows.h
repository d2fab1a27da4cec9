// The three-row info boxes: a small table instead of one big value. Each row has a value
// cell (right-aligned, row font) and a caption cell at the right edge (small font); the
// title stands vertically at the left edge. The base state drawing never writes into the
// rows: DrawValue and DrawUnit are empty here.
#pragma once

#include <cstdint>
#include <vector>

#include "thumb.h"

class CThumbRows : public CThumb {
 public:
  static constexpr int kRows = 3;
  // captions: the texts whose widest one sets the caption column's width.
  CThumbRows(HDC screen, const int widths[kThumbSegments], int height, LPCTSTR title,
             const std::vector<CString>& captions);
  void DrawValue(const CString&) override {}
  void DrawUnit(const CString&) override {}

  // What the rows show now (tests and tools).
  const CString& RowText(int i) const { return asRow[i % kRows]; }
  const CString& CaptionText(int i) const { return asCaption[i % kRows]; }
  const CString& RowLabel(int i) const { return asLabel[i % kRows]; }
  bool RowHighlighted(int i) const { return abRowHighlight[i % kRows]; }
  RECT ValueCell(int i) const { return rcValue[i % kRows]; }
  RECT CaptionCell(int i) const { return rcCaption[i % kRows]; }

 protected:
  void DrawRow(int row, const CString& text, bool highlight = false);
  // Left-aligned at the value cell's left edge (the wind box's mode text).
  void DrawRowLeft(int row, const CString& text);
  void DrawCaption(int row, const CString& text);
  // A label in the row font at the left of the value cell ("-", "=").
  void DrawRowLabel(int row, const CString& text);
  // The state drawing of the altitude boxes: "---" (state 2) or "XXX" in every row.
  void SetStateRows(int state, bool labels);
  // The state drawing of the navigation boxes: the content cleared, then "OFF", "---" or
  // "XXX"; -2 goes back to values and forgets the caches.
  void SetStateCleared(int state);

  int aiRowTop[kRows] = {};
  int iRowHeight = 0;
  int iValueRight = 0;
  int iValueWidth = 0;
  int iCaptionWidth = 0;
  RECT rcValue[kRows] = {};
  RECT rcCaption[kRows] = {};
  int iCaptionOffset = 0;
  CString asRow[kRows];
  CString asCaption[kRows];
  CString asLabel[kRows];
  bool abRowHighlight[kRows] = {};
};

// QNH altitude (m), pressure altitude (ft), flight level; Refresh reads the fix store.
class CThumbAltBaro : public CThumbRows {
 public:
  CThumbAltBaro(HDC screen, const int widths[kThumbSegments], int height);
  void Refresh() override;
  void Update() override;
  void SetState(int state) override;

 private:
  float fQnhAltitude = -3.402823466e+38f;
  float fPressureAltitude = -3.402823466e+38f;
};

// GPS altitude, terrain elevation, clearance, in the altitude unit.
class CThumbAltGPS : public CThumbRows {
 public:
  CThumbAltGPS(HDC screen, const int widths[kThumbSegments], int height);
  void Refresh() override;
  void Update() override;
  void SetState(int state) override;

 private:
  float fGps = -3.402823466e+38f;
  float fClearance = -3.402823466e+38f;
  float fElevation = -3.402823466e+38f;
};

// Fields: 0 radial (radians), 1 distance (km), 2 altitude (m; redraws).
class CThumbVOR : public CThumbRows {
 public:
  CThumbVOR(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;
  void SetState(int state) override { SetStateCleared(state); }

 private:
  float fRadial = 0;
  float fDistance = 0;
  float fAltitude = 0;
};

// Fields: 0 time to the goal (s, negative none), 1 arrival time of day (s), 2 speed towards
// the goal (km/h; redraws).
class CThumbETA : public CThumbRows {
 public:
  CThumbETA(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;
  void SetState(int state) override { SetStateCleared(state); }

 private:
  float fTimeToGoal = -1;
  float fArrival = 0;
  float fSpeed = 0;
};

// The OLC league 2.5-hour window: speed, height difference, and alternately the remaining
// time and the speed whose sink spends the height difference in it.
class CThumbOptiOLCliga : public CThumbRows {
 public:
  static constexpr int32_t kWindow = 9000;  // s
  CThumbOptiOLCliga(HDC screen, const int widths[kThumbSegments], int height);
  void Refresh() override;
  void Update() override;
  void SetState(int state) override { SetStateCleared(state); }

 private:
  DWORD dwBlinkDeadline = 0;
  int32_t iBlinkPhase = 0;
  float fHeightDifference = 0;
  float fSpeed = 0;  // km/h; FLT_MAX while no time has passed
  int32_t lElapsed = 0;
};

// Fields: 0 speed (km/h), 1 direction (radians, negative none; redraws), 2 mode (1 manual;
// redraws and forgets the caption cache).
class CThumbWindNumeric : public CThumbRows {
 public:
  CThumbWindNumeric(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;

 private:
  float fSpeed = 0;
  float fDirection = 0;
  int32_t iMode = 0;
};
