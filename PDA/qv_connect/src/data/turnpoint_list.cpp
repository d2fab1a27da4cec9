#include "turnpoint_list.h"

#include <algorithm>

CTurnpointList::CTurnpointList() { m_turnpoints.reserve(100); }

void CTurnpointList::Clear() { m_turnpoints.clear(); }

TurnpointPtr CTurnpointList::FindById(int id) const {
  for (const TurnpointPtr& t : m_turnpoints)
    if (t->m_id == id) return t;
  return TurnpointPtr();
}

TurnpointPtr CTurnpointList::FindByName(const CString& name) const {
  for (const TurnpointPtr& t : m_turnpoints)
    if (t->m_name == name) return t;
  return TurnpointPtr();
}

TurnpointPtr CTurnpointList::FindByShortName(const CString& shortName) const {
  for (const TurnpointPtr& t : m_turnpoints)
    if (t->m_shortName == shortName) return t;
  return TurnpointPtr();
}

TurnpointPtr CTurnpointList::Add(const TurnpointPtr& turnpoint, bool renumber) {
  if (renumber) {
    turnpoint->m_id = ++m_nextId;
    turnpoint->m_name.Trim();
  } else {
    m_nextId = std::max(m_nextId, turnpoint->m_id);
  }
  m_turnpoints.push_back(turnpoint);
  return turnpoint;
}

void CTurnpointList::SortByName() {
  std::sort(m_turnpoints.begin(), m_turnpoints.end(), [](const TurnpointPtr& a, const TurnpointPtr& b) {
    return a->m_name.CompareNoCase(b->m_name) < 0;
  });
}
