// Observation-zone geometry on the sphere: which side of a start or finish line a fix is on,
// whether it is inside a cylinder or an assigned-area (AAT) sector, and the points of an
// AAT zone nearest to and farthest from a position.
//
// Positions latitude/longitude in radians, distances km, bearings radians clockwise from
// north. A transition code has bit 0 set when the previous fix passes the test and bit 1
// when the current fix does: 0 neither, 1 leaving, 2 entering, 3 both.
#pragma once
#include "point_completion.h"

inline constexpr int kTransitionNone = 0;
inline constexpr int kTransitionLeaving = 1;
inline constexpr int kTransitionEntering = 2;
inline constexpr int kTransitionBoth = 3;

// Inside when LegDistance(centre, fix) <= radius.
int CylinderTransition(const double centre[2], float radius, const double previous[2], const double current[2]);
// 1 when the position lies in the zone: between the radii and the bearings, or within a
// keyhole disc (inner < 0). Bearings beyond +-20 rad are refused (0; logged once per run).
int boInAAT(const double centre[2], double from, double to, float inner, float outer, const double position[2]);
int SectorTransition(const double centre[2], double from, double to, float inner, float outer,
                     const double previous[2], const double current[2]);
// The half-plane behind the line through the centre across direction a, limited to the
// line's arms (r2 on the right-hand half seen along a, r1 on the other) when a fix crosses.
int LineTransition(const double centre[2], double a, float r1, float r2, const double previous[2],
                   const double current[2]);

// Nearest point of the zone to p and its distance, stored in the zone (dNearest,
// dNearestDist, nearestMap); p inside the zone gives distance 0 and keeps the old point.
void ClampToSector(SPointCompletion& zone, const double p[2]);
// Farthest point of the zone from p and its distance (dFarthest, dFarthestDist, farthestMap).
void FarthestInSector(SPointCompletion& zone, const double p[2]);
// Moves a position (lat, lon) outside a task point's AAT area to the area's nearest point;
// a position inside stays.
struct STaskPoint;
void KeepInsideAatArea(const STaskPoint& point, float& lat, float& lon);

// Forget that the bearing range log line was written (tests only).
void ResetAatRangeLogForTest();
