#include "route_list.h"

#include <algorithm>

CRouteList::CRouteList() { m_routes.reserve(10); }

void CRouteList::Clear() { m_routes.clear(); }

int CRouteList::IndexOfId(int id) const {
  for (size_t i = 0; i < m_routes.size(); ++i)
    if (m_routes[i]->GetId() == id) return int(i);
  return -1;
}

RoutePtr CRouteList::FindById(int id) const {
  const int i = IndexOfId(id);
  return i < 0 ? RoutePtr() : m_routes[size_t(i)];
}

bool CRouteList::Add(const RoutePtr& route, bool renumber) {
  if (route.IsNull()) return false;
  if (renumber) route->SetId(++m_nextId);
  else m_nextId = std::max(m_nextId, route->GetId());
  m_routes.push_back(route);
  return true;
}

bool CRouteList::RemoveById(int id) {
  const int i = IndexOfId(id);
  if (i < 0) return false;
  m_routes.erase(m_routes.begin() + i);
  return true;
}
