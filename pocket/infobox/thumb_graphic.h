// The picture boxes: the wind arrow over a glider symbol, relative to the glider's
// direction, and the FLARM alarm target as a dot on a ring round a glider symbol with a bar
// on a small vertical scale. Both draw their picture in DrawValue, so the base state
// drawing redraws it and the state text stands in the unit line.
#pragma once

#include <climits>
#include <cstdint>

#include "thumb.h"

// Fields: 0 speed (km/h), 1 direction (radians; redraws), 2 mode (1 manual; redraws).
class CThumbWindGraphic : public CThumb {
 public:
  CThumbWindGraphic(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;
  void DrawValue(const CString&) override;
  // The letter drawn at the top right ("M" manual, "A" computed) and the relative
  // direction of the last drawing (tests).
  wchar_t ModeLetter() const { return iMode == 1 ? L'M' : L'A'; }
  float DrawnRelativeDirection() const { return fDrawnRelative; }

 private:
  int iLetterX = 0, iLetterY = 1;
  float fSpeed = 0;
  float fDirection = 0;
  int32_t iMode = 0;
  int iCentreX = 0, iCentreY = 0;
  int iFuselageTop = 0, iFuselageBottom = 0;
  int iWingLeft = 0, iWingRight = 0;
  int iTailLeft = 0, iTailRight = 0;
  float fDrawnRelative = 0;
};

// Fields: 0 vertical offset of the target (m, positive above), 1 relative bearing (degrees
// clockwise from ahead, -1 no target; redraws).
class CThumbFlarm : public CThumb {
 public:
  CThumbFlarm(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;
  void DrawValue(const CString&) override;

  // What the picture shows now (tests): the snapped bearing (-1 none) and vertical, the
  // dot's centre and the bar's centre line.
  int DrawnBearing() const { return iDrawnBearing; }
  int DrawnVertical() const { return iDrawnVertical; }
  POINT DotCentre() const { return ptDot; }
  int BarY() const { return iBarY; }

 private:
  int iSymbolX = 0, iSymbolY = 0;
  float fRadius = 0;
  float fMetresPerPixel = 0;
  float fBearing = -1;
  float fVertical = 0;
  int iDrawnBearing = INT_MIN;
  int iDrawnVertical = INT_MIN;
  POINT ptDot{-1, -1};
  int iBarY = 0;
};

// Draws the wind arrow centred at (x, y): the arrow points where the wind blows to (a wind
// from straight ahead points down), or a cross for a calm; the speed label in the
// horizontal-speed unit on a light background (lighter when active).
// Returns where the speed label went and its text.
struct WindArrowLabel {
  RECT rc;
  CString text;
};
WindArrowLabel DrawWindArrow(CDC& dc, int x, int y, float speedKmh, float direction, int style, bool active, CPen* pen,
                             float scale);
