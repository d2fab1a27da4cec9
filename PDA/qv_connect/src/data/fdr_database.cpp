#include "fdr_database.h"

#include <climits>

#include "data_log.h"
#include "file_filter_qv.h"
#include "file_filter_seeyou.h"
#include "file_filter_wp.h"
#include "kernel/file_io.h"

CFDRDatabase::CFDRDatabase() {
  AddFilter(FileFilterPtr(new CFileFilterQV));
  AddFilter(FileFilterPtr(new CFileFilterWP(L"WinPilot")));
  AddFilter(FileFilterPtr(new CFileFilterWP(L"Pocket-NAV")));
  AddFilter(FileFilterPtr(new CFileFilterWP(L"Glide Navigator")));
  AddFilter(FileFilterPtr(new CFileFilterSeeYou));
}

void CFDRDatabase::AddFilter(const FileFilterPtr& filter) {
  m_filters.push_back(filter);
  if (m_currentFilter.IsNull()) m_currentFilter = filter;
}

void CFDRDatabase::SelectFilter(int i) {
  if (i >= 0 && i < GetFilterCount()) m_currentFilter = m_filters[size_t(i)];
}

FileFilterPtr CFDRDatabase::SetFilter(const FileFilterPtr& filter) {
  FileFilterPtr previous = m_currentFilter;
  m_currentFilter = filter;
  return previous;
}

FileFilterPtr CFDRDatabase::FindFilterByName(const CString& name) const {
  for (const FileFilterPtr& f : m_filters)
    if (f->GetName() == name) return f;
  return FileFilterPtr();
}

void CFDRDatabase::Clear() {
  m_declaration.ClearRoute();
  ClearTurnpointsAndRoutes();
}

void CFDRDatabase::ClearTurnpointsAndRoutes() {
  m_turnpoints.Clear();
  m_routes.Clear();
  m_modified = false;
}

bool CFDRDatabase::SetDeclaredRoute(int routeId) { return m_declaration.SetRoute(m_routes.FindById(routeId)); }

bool CFDRDatabase::AddTurnpoint(const TurnpointPtr& turnpoint, bool renumber) {
  m_modified = true;
  if (turnpoint.IsNull()) return false;
  m_turnpoints.Add(turnpoint, renumber);
  return true;
}

bool CFDRDatabase::AddRoute(const RoutePtr& route, bool renumber, bool bind) {
  m_modified = true;
  if (bind && !route.IsNull()) {
    for (int i = 0; i < route->GetPointCount(); ++i) {
      const TurnpointPtr own = m_turnpoints.FindByName(route->GetPoint(i)->m_name);
      if (!own.IsNull()) route->SetPoint(own, i);
      else m_turnpoints.Add(route->GetPoint(i), renumber);
    }
  }
  return m_routes.Add(route, renumber);
}

bool CFDRDatabase::RemoveRoute(int id) {
  if (!m_routes.RemoveById(id)) return false;
  m_modified = true;
  return true;
}

bool CFDRDatabase::Load(const CString& path) {
  ClearTurnpointsAndRoutes();
  const CString filterName = m_currentFilter.IsNull() ? CString() : m_currentFilter->GetName();
  qvdata::LogInfo(L"load tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
  HANDLE file = m_currentFilter.IsNull()
                    ? INVALID_HANDLE_VALUE
                    : CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    qvdata::LogError(L"loading tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
    return false;
  }
  CFileTokenizer reader(file);
  const bool result = m_currentFilter->Read(reader, m_turnpoints, m_routes);
  CloseHandle(file);
  if (result) {
    m_turnpoints.SortByName();
    m_fileName = path;
  } else {
    qvdata::LogError(L"loading tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
  }
  m_modified = false;
  return result;
}

bool CFDRDatabase::Save(const CString& path) {
  if (!m_modified && path == m_fileName) return true;
  m_saveWarning.Empty();
  const CString filterName = m_currentFilter.IsNull() ? CString() : m_currentFilter->GetName();
  qvdata::LogInfo(L"save tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
  CFileTextStream stream;
  if (m_currentFilter.IsNull() || path.GetLength() > MAX_PATH || !stream.Open(path)) {
    qvdata::LogError(L"saving tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
    return false;
  }
  // The filter closes the stream: only then is the new file in place, complete.
  const bool result = m_currentFilter->Write(stream, m_turnpoints, m_routes);
  m_saveWarning = m_currentFilter->GetWriteWarning();
  if (!result) {
    qvdata::LogError(L"saving tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
    return false;
  }
  m_fileName = path;
  return true;
}

bool CFDRDatabase::MakeShortNames(int limit) {
  for (int i = 0; i < m_turnpoints.GetCount(); ++i) {
    CTurnpoint& tp = *m_turnpoints.GetAt(i);
    if (tp.m_shortName.IsEmpty() || (limit > 0 && tp.m_shortName.GetLength() > limit)) BuildShortName(tp, limit);
  }
  return true;
}

void CFDRDatabase::BuildShortName(CTurnpoint& tp, int limit) {
  if (limit <= 0) limit = INT_MAX;
  CString candidate;
  if (!tp.m_shortName.IsEmpty()) {
    candidate = qvdata::RemoveChars(tp.m_shortName, L" ").Left(limit);
  } else if (tp.m_name.GetLength() > limit) {
    const CString name = qvdata::RemoveChars(tp.m_name, L" ");
    candidate = name.Left(limit / 2) + qvdata::RemoveChars(name.Mid(limit / 2), L"auoie -/");
    candidate = candidate.Left(limit);
  } else {
    candidate = qvdata::RemoveChars(tp.m_name, L" ");
  }
  // The number replaces the candidate's last characters, so the name keeps its length;
  // a candidate shorter than the number (an empty name) becomes the number alone.
  TurnpointPtr other = m_turnpoints.FindByShortName(candidate);
  for (int n = 1; !other.IsNull() && other->m_id != tp.m_id; ++n) {
    CString digits;
    digits.Format(L"%d", n);
    const int keep = std::max(0, candidate.GetLength() - digits.GetLength());
    candidate = candidate.Left(keep) + digits;
    other = m_turnpoints.FindByShortName(candidate);
  }
  tp.m_shortName = candidate;
}
