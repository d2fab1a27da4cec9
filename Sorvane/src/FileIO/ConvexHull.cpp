/*
 * Projects points of the sphere onto a plane and runs quickhull there. ConvexHullIndices picks the
 * centre, puts it first in the list of projected points and starts Step on both sides of the line
 * between two extreme points. Step splits an edge at the farthest point outside it, writes -1 into
 * the shared list for points it rules out, and calls itself on the two new edges. The list
 * positions it collects are mapped back to the caller's indices at the end.
 */
#include "Sorvane/src/FileIO/ConvexHull.h"

namespace {

class QuickHull {
 public:
  explicit QuickHull(std::vector<HullPoint>& list) : list_(list) {}

  void Step(int i1, int i2) {
    int d = FarthestRight(i1, i2);
    if (d == i2) {
      // Only the start of a finished edge is pushed; its end follows as the start of the next
      // edge.
      out_.push_back(i1);
      return;
    }
    // The triangle keeps references into list_, so the list must not change size while it is in
    // use.
    CHullTriangle triangle(list_[i1].p, list_[i2].p, list_[d].p);
    for (int k = 0; k < static_cast<int>(list_.size()); ++k) {
      if (k == i1 || k == i2 || k == d || list_[k].index == -1) continue;
      if (triangle.Contains(list_[k].p)) list_[k].index = -1;
    }
    Step(i1, d);
    Step(d, i2);
  }

  const std::vector<int>& Output() const { return out_; }

 private:
  // A positive cross product means right of the line from i1 to i2: for the line (1, 0) the point
  // (0, -1) gives 1. Points on the line give 0 and are not taken, so i2 comes back when the edge
  // is final.
  int FarthestRight(int i1, int i2) const {
    int best = i2;
    double bestValue = 0;
    CVector2 line = list_[i2].p - list_[i1].p;
    for (int k = 0; k < static_cast<int>(list_.size()); ++k) {
      if (k == i1 || k == i2 || list_[k].index == -1) continue;
      double v = (list_[k].p - list_[i1].p).Cross(line);
      if (v > bestValue) {
        bestValue = v;
        best = k;
      }
    }
    return best;
  }

  std::vector<HullPoint>& list_;
  std::vector<int> out_;
};

void FindExtremes(const std::vector<HullPoint>& list, int& minI, int& maxI) {
  minI = maxI = 0;
  for (int k = 1; k < static_cast<int>(list.size()); ++k) {
    if (list[k].p.x < list[minI].p.x) minI = k;
    if (list[k].p.x > list[maxI].p.x) maxI = k;
  }
  if (minI != maxI) return;
  minI = maxI = 0;
  for (int k = 1; k < static_cast<int>(list.size()); ++k) {
    if (list[k].p.y < list[minI].p.y) minI = k;
    if (list[k].p.y > list[maxI].p.y) maxI = k;
  }
}

}  // namespace

bool CHullTriangle::Contains(const CVector2& p) const {
  double a = (p - T1).Cross(E1), b = (p - T2).Cross(E2), c = (p - T3).Cross(E3);
  return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

CVector2 GnomonicXY(const CVector3& centre, const CVector3& point) {
  double x = centre.Dot(point);
  // A point 90 degrees or more away has no image in the plane; it lands on the origin, the
  // centre's own place.
  if (!(x > 0)) return CVector2();
  return CVector2(point / x - centre);
}

std::vector<int> ConvexHullIndices(std::vector<CVector3> points) {
  std::vector<int> result;
  if (points.empty()) return result;
  // The centre: the southernmost point, or the northernmost one when the southernmost lies
  // exactly on the equator or well south of it.
  int centre = -1;
  double running = 2;
  for (int k = 0; k < static_cast<int>(points.size()); ++k) {
    if (points[k].z < running) running = points[k].z, centre = k;
  }
  if (running == 0 || running < -0.1) {
    for (int k = 0; k < static_cast<int>(points.size()); ++k) {
      if (points[k].z > running) running = points[k].z, centre = k;
    }
  }
  // With the centre on the equator the touching plane is parallel to the z axis, and dropping z
  // would squeeze it into a line.
  if (centre < 0 || points[centre].z == 0) return result;

  std::vector<HullPoint> list;
  list.push_back({CVector2(), centre});
  for (int k = 0; k < static_cast<int>(points.size()); ++k) {
    if (k != centre) list.push_back({GnomonicXY(points[centre], points[k]), k});
  }
  int minI = 0, maxI = 0;
  FindExtremes(list, minI, maxI);
  QuickHull hull(list);
  if (minI != maxI) {
    hull.Step(minI, maxI);
    hull.Step(maxI, minI);
  } else {
    hull.Step(minI, maxI);
  }
  std::vector<HullPoint> kept;
  for (int pos : hull.Output()) kept.push_back(list[pos]);
  for (const HullPoint& h : kept) result.push_back(h.index);
  return result;
}
