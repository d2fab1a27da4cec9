// The convex hull of points on the sphere: the points are projected gnomonically onto the
// plane touching the sphere at one of them (great circles become straight lines) and the
// plane hull is found by quickhull.
#pragma once

#include <vector>

#include "Sorvane/src/FileIO/Vector3.h"

class CVector2 {
 public:
  CVector2() = default;
  CVector2(double x_, double y_) : x(x_), y(y_) {}
  explicit CVector2(const CVector3& v) : x(v.x), y(v.y) {}
  CVector2 operator+(const CVector2& o) const { return {x + o.x, y + o.y}; }
  CVector2 operator-(const CVector2& o) const { return {x - o.x, y - o.y}; }
  CVector2 operator*(double k) const { return {x * k, y * k}; }
  CVector2 operator/(double k) const { return k == 0 ? CVector2() : CVector2(x / k, y / k); }
  bool operator==(const CVector2& o) const { return x == o.x && y == o.y; }
  double Dot(const CVector2& o) const { return x * o.x + y * o.y; }
  double LengthSq() const { return Dot(*this); }
  double Length() const { return std::sqrt(LengthSq()); }
  void Normalize() {
    double l = Length();
    if (l > 0) x /= l, y /= l;
  }
  double Cross(const CVector2& o) const { return x * o.y - y * o.x; }

  double x = 0, y = 0;
};

struct HullPoint {
  CVector2 p;
  int index = 0;  // position in the caller's list; -1 once found inside the hull
};

class CHullTriangle {
 public:
  CHullTriangle(const CVector2& t1, const CVector2& t2, const CVector2& t3)
      : T1(t1), T2(t2), T3(t3), E1(t2 - t1), E2(t3 - t2), E3(t1 - t3) {}
  // The boundary counts as inside.
  bool Contains(const CVector2& p) const;

  const CVector2& T1;
  const CVector2& T2;
  const CVector2& T3;
  CVector2 E1, E2, E3;
};

CVector2 GnomonicXY(const CVector3& centre, const CVector3& point);
// Indices of the hull's points, counter-clockwise in the projection plane; empty for an
// empty input or a centre on the equator.
std::vector<int> ConvexHullIndices(std::vector<CVector3> points);
