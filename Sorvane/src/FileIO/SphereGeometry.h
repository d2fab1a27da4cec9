// Great-circle geometry with unit vectors: courses, distances, local directions,
// destinations, intersections and orientation. Courses are degrees clockwise from north;
// the sphere's radius is 6371000 m.
#pragma once

#include "Sorvane/src/FileIO/Vector3.h"

double CourseTo(const CVector3& p, const CVector3& q);
CVector3 NorthAt(const CVector3& p);
bool LocalFrame(const CVector3& p, CVector3& north, CVector3& east);
CVector3 TangentAt(const CVector3& p, double angle);
CVector3 DestinationOnSphere(const CVector3& p, double distance, double course);
CVector3 DestinationOnSphere2(const CVector3& p, double distance, double course);
double ArcDistance(const CVector3& p, const CVector3& q);
// A record holding one position vector.
struct VectorRecord {
  CVector3 vector;
};
double ArcDistance(const VectorRecord& p, const VectorRecord& q);
double ChordArcDistance(const CVector3& p, const CVector3& q);
bool FartherThan10km(const CVector3& p, const CVector3& q);
bool FartherThan1km(const CVector3& p, const CVector3& q);
double PlaneCourse(double lat1, double lon1, double lat2, double lon2, bool& near);
double PlaneCourseV(const CVector3& p, const CVector3& q, bool& near);

double TurnAngle(double a, double b);
double AddDirections(double a, double b);
// The direction opposite to the bisector of the smaller angle between a and b.
double OuterBisector(double a, double b);
double DirMinus45(double d);
double DirPlus45(double d);
double DirPlus90(double d);

double RoundToDecimals(double x, int n);
float RoundToDecimalsF(float x, int n);
int RoundNearest(double x);

CVector3 GreatCircleIntersection(const CVector3& p1, const CVector3& p2, const CVector3& p3, const CVector3& p4,
                                 int& kind);
// kind 0: the segments do not cross; 1 or 2: they cross at the result.
CVector3 SegmentIntersection(const CVector3& p1, const CVector3& p2, const CVector3& p3, const CVector3& p4,
                             int& kind);
// 0 collinear, 1 counter-clockwise seen from outside (r left of p->q), 2 clockwise.
int Orientation(const CVector3& p, const CVector3& q, const CVector3& r);
bool OppositeSides(const CVector3& n, const CVector3& u, const CVector3& v);

// A 90-degree sector at a point, open towards its antipode.
class CSectorZone {
 public:
  void SetFromCourses(const CVector3& centre, double courseA, double courseB);
  void SetFromPoints(const CVector3& centre, const CVector3& a, const CVector3& b);
  bool Contains(const CVector3& v) const { return v.Dot(edge1) >= 0 && v.Dot(edge2) >= 0; }

  CVector3 centre, side, axis, edge1, edge2;
  unsigned char valid = 0;
};
