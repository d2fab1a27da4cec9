// The three lists of the route dialogs, all on the program's list control:
//   CRouteListCtrl       the database's routes: length, name and the points joined by "->";
//   CRoutePointListCtrl  the points of one route with leg distance and course, then a total
//                        row (its item data is the point count) that cannot be selected;
//   CTurnpointListCtrl   every turnpoint, or those that pass a name filter, as an owner-data
//                        list that only holds a row count (databases hold thousands).
#pragma once

#include <vector>

#include "PDA/qv_connect/src/app/fdr_list_ctrl.h"
#include "PDA/qv_connect/src/data/fdr_database.h"

enum : UINT {
  IDS_COL_LENGTH = 65010,
  IDS_COL_NAME = 65011,
  IDS_COL_TURNPOINTS = 65012,
  IDS_COL_TYPE = 65016,
  IDS_COL_COURSE = 65017,
  IDS_ROLE_FIRST = 65019,  // role 1 -> 65019, 2 -> 65020, 4 -> 65021 ... 32 -> 65024
};

class CRouteListCtrl : public CFDRListCtrl {
 public:
  CRouteListCtrl() : CFDRListCtrl(0, 2, true) {}
  void Fill(const CFDRDatabase& database);
};

class CRoutePointListCtrl : public CFDRListCtrl {
 public:
  CRoutePointListCtrl() : CFDRListCtrl(0, 3, false) {}
  // An absent route leaves the list without rows.
  void Fill(const CRoute* route);
  // The role's text: 1 takeoff ... 32; empty for anything else.
  static CString RoleText(int role);

 private:
  void AddPointRows(const CRoute& route);
};

class CTurnpointListCtrl : public CFDRListCtrl {
 public:
  CTurnpointListCtrl() : CFDRListCtrl(0x1000, 4, false) {}
  void Fill(const CFDRDatabase& database);
  // One character or none: names that begin with it; more: names that contain it (any case).
  void SetFilter(const CString& text);
  int GetItemId(int row) const;
  void SelectByData(int turnpointId, bool select) override;
  // The parent passes the list's notifications on: row texts and the typed-text search.
  bool HandleNotify(NMHDR* header, LRESULT* result);
  int ShownCount() const;

 private:
  TurnpointPtr Shown(int row) const;

  const CFDRDatabase* m_database = nullptr;
  CString m_filter;
  std::vector<TurnpointPtr> m_matches;
};
