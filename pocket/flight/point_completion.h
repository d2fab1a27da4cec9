// The task checker's state for one task point: its observation zone (as the zone functions
// of sector_geometry.h see it), the nearest and farthest points of the shortest and longest
// routes through the task, and where and when the point was reached.
//
// Positions are latitude and longitude in radians, distances km, bearings radians. Map
// points are the pixel positions in the four map projections.
#pragma once
#include <cstdint>

#include "base/wintypes.h"
#include "navdata_links.h"

struct SPointCompletion {
  // Nearest point of this zone: on the shortest route (AAT) or to the glider (current zone).
  double dNearest[2] = {};
  // Farthest point of this zone on the longest route (AAT).
  double dFarthest[2] = {};
  POINT nearestMap[kProjectionCount] = {};
  POINT farthestMap[kProjectionCount] = {};
  // From the previous zone's point, or from the glider for the current zone.
  double dNearestDist = 0;
  double dFarthestDist = 0;
  int32_t iFixBefore = -1;    // fix before the crossing
  int32_t iCrossingFix = -1;  // first fix after the crossing
  int32_t iReachedFix = -1;   // fix of the reached point; for an AAT area the fix farthest into it
  int32_t bStart = 0;
  int32_t bFinish = 0;
  int32_t iRequiredAltitude = 0;  // m, written by the arrival computation
  int32_t iTimeToFinish = 0;      // s, written by the arrival computation
  // The positions last passed to FarthestInSector and ClampToSector.
  double dFarRef[2] = {};
  double dNearRef[2] = {};
  int32_t bHasBearings = 0;  // 1 for an AAT area
  double dCentre[2] = {};
  double dFrom = 0;  // sector bearings; for lines, dFrom is the line direction
  double dTo = 0;
  // km; a negative inner radius marks a keyhole: the disc of radius |inner| belongs to the zone.
  double dInner = 0;
  double dOuter = 0;
  double dReached[2] = {};  // where the point counts as reached
  POINT reachedMap[kProjectionCount] = {};
  int32_t lReachedTime = 0;  // lTime of the reached fix (s)
  // km achieved on the leg ending at this point, or, for an AAT area being flown, the distance
  // of its reached point from the point before.
  double dBestLeg = 0;
};

// The four map points of a position.
void ComputeMapPoints(double lat, double lon, POINT (&points)[kProjectionCount]);
