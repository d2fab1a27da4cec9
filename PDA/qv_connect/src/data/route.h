// CRoute: a named series of route points in flying order, with its length kept equal to the
// sum of its legs by every operation that changes the points. CRoutePoint carries the
// observation-zone values that the pocket turnpoint file stores in its zone lines; their
// meaning for flying is the glide computer's.
#pragma once

#include <map>
#include <vector>

#include "turnpoint_list.h"

class CRoutePoint {
 public:
  CRoutePoint() = default;
  explicit CRoutePoint(const TurnpointPtr& turnpoint) : m_turnpoint(turnpoint) {}
  virtual ~CRoutePoint() = default;
  CRoutePoint(const CRoutePoint&) = default;
  CRoutePoint& operator=(const CRoutePoint&) = default;

  TurnpointPtr m_turnpoint;
  int m_zoneKind = 1;
  float m_radius1 = 0;      // metres
  float m_radius2 = 500.0f;  // metres
  int m_zone1 = 0;
  int m_zone2 = 0;
  wchar_t m_flag1 = L'F';   // 'T' or 'F'
  wchar_t m_flag2 = L'F';
};

// Roles of route points (bits); GetPointRole never gives ROLE_CHECKPOINT.
enum EPointRole {
  ROLE_TURNPOINT = 1,
  ROLE_CHECKPOINT = 2,
  ROLE_START = 4,
  ROLE_FINISH = 8,
  ROLE_TAKEOFF = 16,
  ROLE_LANDING = 32,
};

class CRoute {
 public:
  CRoute() = default;
  CRoute(const CRoute&) = default;
  CRoute& operator=(const CRoute&) = default;
  virtual ~CRoute() = default;

  // Id -1, no name, no points, length 0.
  void Clear();

  int GetId() const { return m_id; }
  void SetId(int id) { m_id = id; }
  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  // Metres: the sum of the great-circle legs.
  double GetLength() const { return m_length; }
  // Only for a length read from a file that names no known point.
  void SetLength(double metres) { m_length = metres; }

  int GetPointCount() const { return int(m_points.size()); }
  // i must be in range.
  const TurnpointPtr& GetPoint(int i) const { return m_points[size_t(i)].m_turnpoint; }
  // The whole point, for its zone values (i in range).
  CRoutePoint& GetRoutePoint(int i) { return m_points[size_t(i)]; }
  const CRoutePoint& GetRoutePoint(int i) const { return m_points[size_t(i)]; }

  void AddPoint(const TurnpointPtr& turnpoint);
  // Before position i (0 .. count).
  void InsertPoint(const TurnpointPtr& turnpoint, int i);
  // Replaces the turnpoint of point i and keeps its zone values; nothing when i is out of range.
  void SetPoint(const TurnpointPtr& turnpoint, int i);
  // Nothing when i is out of range.
  void RemovePoint(int i);
  void UpdateLength();

  // 16 takeoff for point 0, 4 start for point 1, 8 finish for the next to last, 32 landing
  // for the last, 1 for the others (tested in that order).
  int GetPointRole(int i) const;

 private:
  int m_id = -1;
  CString m_name;
  double m_length = 0;
  std::vector<CRoutePoint> m_points;
};

using RoutePtr = CRefPtr<CRoute>;

// Display texts of the point roles by role bit.
std::map<int, CString> BuildPointRoleNames();
