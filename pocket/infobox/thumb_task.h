// The task and goal info boxes: navigation figures in side-by-side segments of the value
// row, pushed field by field with SetField; the last field of a set redraws. The captions
// in the unit line are redrawn only when their unit or flag changes.
#pragma once

#include <climits>
#include <cstdint>

#include "thumb.h"

// Fields: 0 total, 1 triangle (km), 2 triangle indicator, 3 yo-yo, 4 OLC (km; redraws).
class CThumbPlanTask : public CThumb {
 public:
  CThumbPlanTask(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;
  // Its own segment drawing: no highlighting, the triangle distance green while the
  // indicator is set.
  void DrawSegments(const CString texts[kThumbSegments]) override;
  bool TriangleGreen() const { return iTriangle != 0; }

 private:
  float afDistance[4] = {};  // total, triangle, yo-yo, OLC
  int32_t iTriangle = 0;
};

// Fields: 0 arrival height (m), 1 height reference (0 = above mean sea level), 2 time to
// the goal (s, -1 none; redraws).
class CThumbGoal : public CThumb {
 public:
  CThumbGoal(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;

 private:
  float fArrival = 0;
  int32_t iReference = 0;
  int32_t lTime = -1;
  CString sTimeCaption;
  int32_t lDrawnTime = INT32_MAX;
};

// Field 0: distance to the goal (km; redraws).
class CThumbGoal2 : public CThumb {
 public:
  CThumbGoal2(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;

 private:
  float fDistance = 0;
};

// Fields: 0 turn angle (radians, negative left), 1 distance (km), 2 bearing (radians;
// redraws).
class CThumbNextWP : public CThumb {
 public:
  CThumbNextWP(HDC screen, const int widths[kThumbSegments], int height);
  void SetField(int field, float value) override;
  void Update() override;

 private:
  float fTurn = 0;
  float fDistance = 0;
  float fBearing = 0;
};
