/*
 * Holds shared turnpoints in a vector and finds them by linear search, so where ids or names
 * repeat, the earliest in list order wins. Add does not check for duplicates. Sorting moves the
 * pointers and so changes every index-based view of the list, but ids stay with their turnpoints.
 */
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

// Renumbering changes the shared object itself, so other holders see the new id and trimmed name.
TurnpointPtr CTurnpointList::Add(const TurnpointPtr& turnpoint, bool renumber) {
  if (renumber) {
    turnpoint->m_id = ++m_nextId;
    turnpoint->m_name.Trim();
  } else {
    // Keeps later ids above this one: with the counter at 7, adding id 12 makes the next
    // renumbered point 13, while adding id 3 leaves it at 7.
    m_nextId = std::max(m_nextId, turnpoint->m_id);
  }
  m_turnpoints.push_back(turnpoint);
  return turnpoint;
}

void CTurnpointList::SortByName() {
  // Each name is folded once (as CompareNoCase folds it), not at every comparison: files
  // hold thousands of turnpoints.
  struct Keyed {
    std::wstring key;
    TurnpointPtr turnpoint;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(m_turnpoints.size());
  for (const TurnpointPtr& t : m_turnpoints) {
    CString key = t->m_name;
    key.MakeLower();
    keyed.push_back({key.Str(), t});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (size_t i = 0; i < keyed.size(); ++i) m_turnpoints[i] = keyed[i].turnpoint;
}
