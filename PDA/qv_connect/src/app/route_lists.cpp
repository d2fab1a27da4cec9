/*
 * Turns the route database into rows for three report lists. The route and route-point lists copy
 * their texts into the control when filled, so a later change to the database shows only after
 * another Fill. The turnpoint list holds only a row count: the control asks for each text through
 * HandleNotify, which looks the row up with Shown. SetFilter rebuilds the matches and then the
 * count, so that the row numbers the control asks for agree with what Shown returns.
 */
#include "PDA/qv_connect/src/app/route_lists.h"

#include <algorithm>

#include "PDA/qv_connect/src/common/geo.h"
#include "PDA/qv_connect/src/common/units_locale.h"
#include "mfc/tooltip_ctrl.h"
#include "ui/string_table.h"

namespace {

// The buffer starts zeroed, so an id without a string gives an empty text. Texts longer than 255
// characters are cut.
CString LoadText(UINT id) {
  wchar_t buffer[256] = {};
  ::LoadString(nullptr, id, buffer, 256);
  return buffer;
}

// An empty prefix matches every name, since the first zero characters of both are equal.
bool StartsWithNoCase(const CString& name, const CString& prefix) {
  return name.GetLength() >= prefix.GetLength() && name.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

}  // namespace

void CRouteListCtrl::Fill(const CFDRDatabase& database) {
  DeleteAllColumns();
  InsertColumn(IDS_COL_LENGTH, 5);
  InsertColumn(IDS_COL_NAME, 6);
  InsertColumn(IDS_COL_TURNPOINTS, 30);
  for (int i = 0; i < database.GetRouteCount(); ++i) {
    const RoutePtr route = database.GetRoute(i);
    CString length;
    length.Format(L"%.1f km", route->GetLength() * 0.001);
    // The row carries the route's id as item data, because a row number says nothing lasting about
    // a route.
    const int row = AddItem(length, route->GetId());
    SetItemText(row, 1, route->GetName());
    CString points;
    for (int p = 0; p < route->GetPointCount(); ++p) {
      // The separator depends on the position and not on the point being there, so a route of A, a
      // missing point and B reads "A->->B".
      if (p > 0) points += L"->";
      if (route->GetPoint(p)) points += route->GetPoint(p)->m_name;
    }
    SetItemText(row, 2, points);
  }
}

CString CRoutePointListCtrl::RoleText(int role) {
  for (int bit = 0; bit < 6; ++bit) {
    // Only a single bit matches: role 4 is 1 << 2 and loads string 65021, while a mixed value such
    // as 3 falls through to the empty text.
    if (role == (1 << bit)) return LoadText(IDS_ROLE_FIRST + static_cast<UINT>(bit));
  }
  return CString();
}

void CRoutePointListCtrl::Fill(const CRoute* route) {
  DeleteAllColumns();
  InsertColumn(IDS_COL_TYPE, 5);
  InsertColumn(IDS_COL_NAME, 10);
  InsertColumn(IDS_COL_LENGTH, 5, 1);
  InsertColumn(IDS_COL_COURSE, 5, 1);
  if (route != nullptr && route->GetPointCount() > 0) AddPointRows(*route);
  // Roles, lengths, courses and their titles are read whole; the names get the rest.
  for (int column : {0, 2, 3}) FitColumnToTexts(column);
  StretchColumn(1);
}

void CRoutePointListCtrl::AddPointRows(const CRoute& route) {
  const int count = route.GetPointCount();
  for (int i = 0; i < count; ++i) {
    const TurnpointPtr& point = route.GetPoint(i);
    const int row = AddItem(RoleText(route.GetPointRole(i)), point ? point->m_id : 0);
    // A missing point keeps its row, with role and id 0, so row numbers stay equal to point
    // indexes.
    if (!point) continue;
    SetItemText(row, 1, point->m_name);
    // A leg is shown on the row where it starts. The last point has none, nor has a point whose
    // successor is missing.
    if (i + 1 < count && route.GetPoint(i + 1)) {
      const CTurnpoint& next = *route.GetPoint(i + 1);
      const double metres = GeoDistance(point->m_latitude, point->m_longitude, next.m_latitude, next.m_longitude);
      const double course = GeoBearing(point->m_latitude, point->m_longitude, next.m_latitude, next.m_longitude);
      SetItemText(row, 2, FormatDistance(metres, false, kUnitDefault, L"%3.1f"));
      SetItemText(row, 3, FormatDouble(course, L"%3.0f") + L"\u00b0");
    }
  }
  const int total = AddItem(L"", count);
  SetItemText(total, 2, FormatDistance(route.GetLength(), false, kUnitDefault, L"%3.1f"));
}

void CTurnpointListCtrl::Fill(const CFDRDatabase& database) {
  CWaitCursor wait;
  DeleteAllColumns();
  InsertColumn(IDS_COL_NAME, 30);
  // Only the address is kept, and rows are read through it later, so the database must outlive the
  // list's use.
  m_database = &database;
  SetItemCountEx(ShownCount(), 0);
}

int CTurnpointListCtrl::ShownCount() const {
  if (m_database == nullptr) return 0;
  return m_filter.IsEmpty() ? m_database->GetTurnpointCount() : static_cast<int>(m_matches.size());
}

TurnpointPtr CTurnpointListCtrl::Shown(int row) const {
  if (m_database == nullptr || row < 0 || row >= ShownCount()) return TurnpointPtr();
  return m_filter.IsEmpty() ? m_database->GetTurnpoint(row) : m_matches[static_cast<size_t>(row)];
}

void CTurnpointListCtrl::SetFilter(const CString& text) {
  m_filter = text;
  m_filter.MakeUpper();
  m_matches.clear();
  if (m_database != nullptr) {
    for (int i = 0; i < m_database->GetTurnpointCount(); ++i) {
      const TurnpointPtr tp = m_database->GetTurnpoint(i);
      CString name = tp->m_name;
      name.MakeUpper();
      // With "A" the name "Alpha" passes and "Bar" does not; with "AR" the search looks inside the
      // name and "Bar" passes.
      const bool passes = m_filter.GetLength() > 1 ? name.Find(m_filter) >= 0 : StartsWithNoCase(name, m_filter);
      if (passes) m_matches.push_back(tp);
    }
  }
  // A filter may be set before the control has a window; then only the matches are prepared.
  if (m_hWnd) {
    SetItemCountEx(ShownCount(), 0);
    Invalidate();
  }
}

int CTurnpointListCtrl::GetItemId(int row) const {
  if (row < 0) return 0;
  const TurnpointPtr tp = Shown(row);
  return tp ? tp->m_id : 0;
}

void CTurnpointListCtrl::SelectByData(int turnpointId, bool select) {
  // The list has no item data to search, so the ids are looked up row by row. An id that is not
  // shown changes no selection.
  for (int row = 0; row < ShownCount(); ++row) {
    if (GetItemId(row) == turnpointId) {
      SelectItem(row, select);
      return;
    }
  }
}

bool CTurnpointListCtrl::HandleNotify(NMHDR* header, LRESULT* result) {
  if (header->code == LVN_GETDISPINFO) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText != nullptr && info->item.cchTextMax > 0) {
      const TurnpointPtr tp = info->item.iSubItem == 0 ? Shown(info->item.iItem) : TurnpointPtr();
      const CString text = tp ? tp->m_name : CString();
      // One place is kept for the terminating zero: with cchTextMax 10, at most 9 characters are
      // copied.
      const int n = std::min(text.GetLength(), info->item.cchTextMax - 1);
      std::copy_n(text.GetString(), n, info->item.pszText);
      info->item.pszText[n] = 0;
    }
    *result = 0;
    return true;
  }
  if (header->code == LVN_ODFINDITEM) {
    auto* find = reinterpret_cast<NMLVFINDITEM*>(header);
    const CString typed = find->lvfi.psz ? CString(find->lvfi.psz) : CString();
    const int count = ShownCount();
    *result = -1;
    // Leaving here also keeps the modulo below from dividing by zero.
    if (count == 0) return true;
    int start = find->iStart;
    if (start < 0 || start >= count) start = 0;
    int row = start;
    do {
      const TurnpointPtr tp = Shown(row);
      if (tp && StartsWithNoCase(tp->m_name, typed)) {
        *result = row;
        break;
      }
      // The search wraps and tries each row once: from row 3 of 5 it goes 3, 4, 0, 1, 2.
      row = (row + 1) % count;
    } while (row != start);
    return true;
  }
  return false;
}
