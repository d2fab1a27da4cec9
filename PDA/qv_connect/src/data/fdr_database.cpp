#include "fdr_database.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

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

void CFDRDatabase::AssignContents(const CFDRDatabase& other) {
  m_turnpoints = other.m_turnpoints;
  m_routes = other.m_routes;
  m_declaration = other.m_declaration;
  m_modified = other.m_modified;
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

bool CFDRDatabase::ReadFile(const CString& path, const FileFilterPtr& filter, CTurnpointList& turnpoints,
                            CRouteList& routes) {
  const CString filterName = filter.IsNull() ? CString() : filter->GetName();
  qvdata::LogInfo(L"load tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
  HANDLE file = filter.IsNull() ? INVALID_HANDLE_VALUE
                                : CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    qvdata::LogError(L"loading tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
    return false;
  }
  CFileTokenizer reader(file);
  const bool result = filter->Read(reader, turnpoints, routes);
  CloseHandle(file);
  if (result) {
    turnpoints.SortByName();
  } else {
    qvdata::LogError(L"loading tp and rte: %s with driver %s", path.GetString(), filterName.GetString());
  }
  return result;
}

bool CFDRDatabase::Load(const CString& path) {
  ClearTurnpointsAndRoutes();
  const bool result = ReadFile(path, m_currentFilter, m_turnpoints, m_routes);
  if (result) m_fileName = path;
  m_modified = false;
  return result;
}

bool CFDRDatabase::LoadWith(const CString& path, const FileFilterPtr& filter) {
  CTurnpointList turnpoints;
  CRouteList routes;
  if (!ReadFile(path, filter, turnpoints, routes)) return false;
  m_turnpoints = turnpoints;
  m_routes = routes;
  m_currentFilter = filter;
  m_fileName = path;
  m_modified = false;
  return true;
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

namespace {

// Short names by text, each with the list positions that carry it, so "the first
// turnpoint in list order with this short name" costs one look-up, not a walk of the list.
class ShortNameIndex {
 public:
  explicit ShortNameIndex(const CTurnpointList& list) : m_list(list) {
    std::unordered_set<int> ids;
    for (int i = 0; i < list.GetCount(); ++i) {
      m_positions[list.GetAt(i)->m_shortName.Str()].insert(i);
      if (!ids.insert(list.GetAt(i)->m_id).second) m_uniqueIds = false;
    }
  }
  const CTurnpoint* First(const CString& shortName) const {
    const auto found = m_positions.find(shortName.Str());
    if (found == m_positions.end() || found->second.empty()) return nullptr;
    return m_list.GetAt(*found->second.begin()).Get();
  }
  void Rename(int position, const CString& from, const CString& to) {
    auto& holders = m_positions[from.Str()];
    holders.erase(position);
    // A numbered name that becomes free again may be the answer for a candidate whose
    // numbers were counted past it: counting starts afresh.
    if (holders.empty() && !from.IsEmpty()) m_firstFreeNumber.clear();
    m_positions[to.Str()].insert(position);
  }
  // The number from which to count for `candidate`: every smaller one is known to name a
  // short name another turnpoint holds. Numbers stay taken while names are only added, and
  // with unique ids "another turnpoint" is the same for every asker.
  int FirstNumberToTry(const CString& candidate) const {
    if (!m_uniqueIds) return 1;
    const auto found = m_firstFreeNumber.find(candidate.Str());
    return found == m_firstFreeNumber.end() ? 1 : found->second;
  }
  void NumberTaken(const CString& candidate, int n) {
    if (m_uniqueIds) m_firstFreeNumber[candidate.Str()] = n;
  }

 private:
  const CTurnpointList& m_list;
  std::unordered_map<std::wstring, std::set<int>> m_positions;
  std::unordered_map<std::wstring, int> m_firstFreeNumber;
  bool m_uniqueIds = true;
};

// The short name before it is made unique. limit > 0.
CString Candidate(const CTurnpoint& tp, int limit) {
  if (!tp.m_shortName.IsEmpty()) return qvdata::RemoveChars(tp.m_shortName, L" ").Left(limit);
  if (tp.m_name.GetLength() > limit) {
    const CString name = qvdata::RemoveChars(tp.m_name, L" ");
    // The first half stays whole; the rest loses its lower-case vowels and separators.
    const CString candidate = name.Left(limit / 2) + qvdata::RemoveChars(name.Mid(limit / 2), L"auoie -/");
    return candidate.Left(limit);
  }
  return qvdata::RemoveChars(tp.m_name, L" ");
}

// The number replaces the candidate's last characters, so the name keeps its length; a
// candidate shorter than the number (an empty name) becomes the number alone.
CString Numbered(const CString& candidate, int n) {
  CString digits;
  digits.Format(L"%d", n);
  return candidate.Left(std::max(0, candidate.GetLength() - digits.GetLength())) + digits;
}

// Whether `name` is the candidate numbered with a number below `below`.
bool IsNumberedBelow(const CString& name, const CString& candidate, int below) {
  int value = 0, scale = 1;
  for (int i = name.GetLength() - 1; i >= 0 && name[i] >= L'0' && name[i] <= L'9' && scale <= 100000000; --i) {
    value += (name[i] - L'0') * scale;
    scale *= 10;
    if (value > 0 && value < below && Numbered(candidate, value) == name) return true;
  }
  return false;
}

// The candidate itself when no other turnpoint is the first to carry it, else the first
// numbered form that is free. `ownName` is the short name the turnpoint carries now: the
// numbers counted past for others were held by turnpoints other than the asker unless its
// own name is one of them.
CString MakeUnique(const CString& candidate, int id, const CString& ownName, ShortNameIndex& index) {
  const CTurnpoint* other = index.First(candidate);
  if (!other || other->m_id == id) return candidate;
  int first = index.FirstNumberToTry(candidate);
  if (first > 1 && IsNumberedBelow(ownName, candidate, first)) first = 1;
  for (int n = first;; ++n) {
    const CString numbered = Numbered(candidate, n);
    other = index.First(numbered);
    if (!other || other->m_id == id) {
      index.NumberTaken(candidate, n);
      return numbered;
    }
  }
}

}  // namespace

bool CFDRDatabase::MakeShortNames(int limit) {
  if (limit <= 0) limit = INT_MAX;
  ShortNameIndex index(m_turnpoints);
  for (int i = 0; i < m_turnpoints.GetCount(); ++i) {
    CTurnpoint& tp = *m_turnpoints.GetAt(i);
    if (!tp.m_shortName.IsEmpty() && tp.m_shortName.GetLength() <= limit) continue;
    const CString shortName = MakeUnique(Candidate(tp, limit), tp.m_id, tp.m_shortName, index);
    index.Rename(i, tp.m_shortName, shortName);
    tp.m_shortName = shortName;
  }
  return true;
}

void CFDRDatabase::BuildShortName(CTurnpoint& tp, int limit) {
  if (limit <= 0) limit = INT_MAX;
  ShortNameIndex index(m_turnpoints);
  tp.m_shortName = MakeUnique(Candidate(tp, limit), tp.m_id, tp.m_shortName, index);
}
