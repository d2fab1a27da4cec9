#include "route.h"

#include "geo_math.h"

void CRoute::Clear() {
  m_id = -1;
  m_name.Empty();
  m_length = 0;
  m_points.clear();
}

void CRoute::AddPoint(const TurnpointPtr& turnpoint) {
  m_points.emplace_back(turnpoint);
  UpdateLength();
}

void CRoute::InsertPoint(const TurnpointPtr& turnpoint, int i) {
  if (i < 0) i = 0;
  if (i > GetPointCount()) i = GetPointCount();
  m_points.insert(m_points.begin() + i, CRoutePoint(turnpoint));
  UpdateLength();
}

void CRoute::SetPoint(const TurnpointPtr& turnpoint, int i) {
  if (i < 0 || i >= GetPointCount()) return;
  m_points[size_t(i)].m_turnpoint = turnpoint;
  UpdateLength();
}

void CRoute::RemovePoint(int i) {
  if (i < 0 || i >= GetPointCount()) return;
  m_points.erase(m_points.begin() + i);
  UpdateLength();
}

void CRoute::UpdateLength() {
  double sum = 0;
  for (size_t i = 1; i < m_points.size(); ++i) {
    const CTurnpoint& a = *m_points[i - 1].m_turnpoint;
    const CTurnpoint& b = *m_points[i].m_turnpoint;
    sum += qvdata::GeoDistance(a.m_latitude, a.m_longitude, b.m_latitude, b.m_longitude);
  }
  m_length = sum;
}

int CRoute::GetPointRole(int i) const {
  const int count = GetPointCount();
  if (i == 0) return ROLE_TAKEOFF;
  if (i == 1) return ROLE_START;
  if (count == i + 2) return ROLE_FINISH;
  if (count == i + 1) return ROLE_LANDING;
  return ROLE_TURNPOINT;
}

std::map<int, CString> BuildPointRoleNames() {
  return {{ROLE_TURNPOINT, L"Turnpoint"}, {ROLE_CHECKPOINT, L"Checkpoint"}, {ROLE_START, L"Start"},
          {ROLE_FINISH, L"Finish"},       {ROLE_TAKEOFF, L"Takeoff"},       {ROLE_LANDING, L"Landing"}};
}
