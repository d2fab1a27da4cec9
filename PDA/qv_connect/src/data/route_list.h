// CRouteList: the database's routes with the counter that gives new routes their ids.
#pragma once

#include <vector>

#include "route.h"

class CRouteList {
 public:
  CRouteList();
  virtual ~CRouteList() = default;

  void Clear();
  int GetCount() const { return int(m_routes.size()); }
  // i must be in range.
  const RoutePtr& GetAt(int i) const { return m_routes[size_t(i)]; }
  int GetNextId() const { return m_nextId; }

  int IndexOfId(int id) const;  // -1 when absent
  RoutePtr FindById(int id) const;

  // False and nothing added for a null route; otherwise numbered as turnpoints are
  // (renumber: the counter goes up and becomes the id; else the counter follows the id).
  bool Add(const RoutePtr& route, bool renumber);
  bool RemoveById(int id);

 private:
  std::vector<RoutePtr> m_routes;
  int m_nextId = 0;
};
