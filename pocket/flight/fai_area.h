// The FAI-triangle area: for one leg of a triangle, the region where the third turn point
// may lie. Below a total of 500 km every leg must be at least 28% of the total; from 500 km
// on every leg at least 25% and at most 45%. The outline is built once per leg length in a
// normalised frame (unit = leg length L, the leg from (-0.5, 0) to (0.5, 0), the area in
// y >= 0, symmetric about the y axis), then turned into screen points for the map or for the
// preview of the FAI-area dialog. Lines of constant total distance label the area.
#pragma once
#include "base/wintypes.h"
#include "pocket/core/settings_vars.h"

struct FaiPoint {
  float x, y;
};

class CFaiArea {
 public:
  static constexpr int kMainPoints = 102;
  static constexpr int kSecondPoints = 46;
  static constexpr int kContourPoints = 61;

  CFaiArea();
  ~CFaiArea();

  // Forces the next computation to rebuild the outline.
  void Invalidate() { fLegLength = -1; }
  // L km, middle of the leg on the screen, course of the leg on the screen (0 = up,
  // clockwise), pixels per km, side 1 (area right of the course) or -1, the screen row k and
  // the east-west stretch at row 0 and at row k. TRUE when anything but the stretch changed.
  BOOL SetLeg(float legKm, float midX, float midY, float course, float pixelsPerKm, int side,
              float rowK, float stretchTop, float stretchBottom);
  // Screen points of the area for the leg of the last SetLeg. The counts are written only
  // when the normalised outline is rebuilt; the caller keeps them between calls. `main`
  // holds kMainPoints, `second` kSecondPoints.
  void ComputeOutline(POINT* main, int& mainCount, POINT* second, int& secondCount);
  // Screen points (at most kContourPoints) of the line of total distance T km.
  void ComputeScaledOutline(float totalKm, POINT* points, int& count);
  // The dialog's preview: plain screen pixels between the leg's ends, no map scale.
  void ComputeDialogOutline(int x1, int y1, int x2, int y2, float legKm, int side, POINT* main,
                            int& mainCount, POINT* second, int& secondCount);
  // East-west stretch factor of screen row v.
  float Transform(int row) const { return float(row) * fStretchSlope + fStretchBase; }

  // Options of the FAI-area dialog.
  int boOtherSide = 1;
  int boOtherSidePreview = 0;
  int boFirstTurnpointReached = 0;
  // Whether the map shows the area: the settings file's own variable, so that the choice
  // is kept across a restart and a reset to the defaults clears it.
  BOOL& boFaiAreaShown = bogFaiAreaShown;
  int iFaiLeg = 0;

  int aiDlgLeg[4] = {-99999, -99999, -99999, -99999};
  int aiDlgMid[2] = {0, 0};
  float fDlgLegPixels = 0, fDlgInvHalf = 0;
  float fStretchTop = 0, fStretchBottom = 0;
  float fStretchSlope = 0, fStretchBase = 0;
  int boSameLength = 0, boUnchanged = 0;
  FaiPoint afOutline[kMainPoints] = {};
  FaiPoint afOutline2[kSecondPoints] = {};
  FaiPoint afContour[kContourPoints] = {};
  float fCorner28;
  double dFaiTolerance = 1e-5;
  float fLegLength = -1;
  float fMidX = -99999, fMidY = -99999;
  float fLegCourse = -999;
  float fPixelsPerKm = 0;
  float fRotSin = 0, fRotCos = 0;
  int iFaiSide = 1;

 private:
  // Rebuilds both normalised polygons for fLegLength; returns their point counts.
  void BuildOutlines(int& mainCount, int& secondCount);
  int BuildMainHalf();
  int BuildSecondHalf();
  POINT ToScreen(const FaiPoint& p) const;
  POINT ToDialog(const FaiPoint& p) const;

  // Valid points of the polygons last built, so that a caller's stale count never reads
  // beyond them.
  int iMainValid = 0;
  int iSecondValid = 0;
};

extern CFaiArea* pgFaiArea;

// The closed polygon of 2n - 1 points made from a half-outline of n points (0 for n = 0),
// built in place: point 2n - 2 - i is point i mirrored at the y axis.
int MirrorFaiHalf(FaiPoint* points, int halfCount);
