// CTurnpointList: the database's turnpoints in list order, with the counter that gives
// new turnpoints their ids.
#pragma once

#include <vector>

#include "ref_ptr.h"
#include "turnpoint.h"

using TurnpointPtr = CRefPtr<CTurnpoint>;

class CTurnpointList {
 public:
  CTurnpointList();
  virtual ~CTurnpointList() = default;

  // Empties the list; the id counter keeps its value.
  void Clear();

  int GetCount() const { return int(m_turnpoints.size()); }
  // i must be in range.
  const TurnpointPtr& GetAt(int i) const { return m_turnpoints[size_t(i)]; }
  int GetNextId() const { return m_nextId; }

  // First match in list order, or a null pointer; names compare exactly.
  TurnpointPtr FindById(int id) const;
  TurnpointPtr FindByName(const CString& name) const;
  TurnpointPtr FindByShortName(const CString& shortName) const;

  // Appends `turnpoint` (not null). renumber: the counter goes up by one and becomes the
  // id, and the name is trimmed; otherwise the id stays and the counter becomes the larger
  // of itself and that id.
  TurnpointPtr Add(const TurnpointPtr& turnpoint, bool renumber);

  // By name, ascending, ignoring case; equal names end in no defined order.
  void SortByName();

 private:
  std::vector<TurnpointPtr> m_turnpoints;
  int m_nextId = 0;
};
