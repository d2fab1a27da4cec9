// CFDRDatabase: the recorder-link program's one store of turnpoints, routes and the flight
// declaration. It loads and saves through the registered file filters (one per turnpoint
// file format), tracks whether it changed since loading, and before an upload gives every
// turnpoint a short name that fits the recorder and is unique.
#pragma once

#include <vector>

#include "declaration.h"
#include "file_filter.h"

class CFDRDatabase {
 public:
  // Registers the filters: pocketSorvane (current), WinPilot, Pocket-NAV, Glide Navigator,
  // SeeYou.
  CFDRDatabase();
  virtual ~CFDRDatabase() = default;
  CFDRDatabase(const CFDRDatabase&) = delete;
  CFDRDatabase& operator=(const CFDRDatabase&) = delete;

  // Filters.
  void AddFilter(const FileFilterPtr& filter);
  int GetFilterCount() const { return int(m_filters.size()); }
  FileFilterPtr GetFilter(int i) const { return m_filters[size_t(i)]; }
  FileFilterPtr GetCurrentFilter() const { return m_currentFilter; }
  void SelectFilter(int i);
  // Makes `filter` current; gives the one it replaces.
  FileFilterPtr SetFilter(const FileFilterPtr& filter);
  FileFilterPtr FindFilterByName(const CString& name) const;

  // State.
  bool IsModified() const { return m_modified; }
  void SetModified() { m_modified = true; }
  const CString& GetFileName() const { return m_fileName; }
  // What the last save had to leave out (the format's limits), for the user.
  const CString& GetSaveWarning() const { return m_saveWarning; }

  // Contents.
  void Clear();
  void ClearTurnpointsAndRoutes();
  // Takes the turnpoints, routes, declaration and changed mark of `other`; the lists hold the
  // same turnpoint and route objects afterwards. Files and filters stay.
  void AssignContents(const CFDRDatabase& other);
  CDeclaration& GetDeclaration() { return m_declaration; }
  const CDeclaration& GetDeclaration() const { return m_declaration; }
  bool SetDeclaredRoute(int routeId);

  int GetTurnpointCount() const { return m_turnpoints.GetCount(); }
  TurnpointPtr GetTurnpoint(int i) const { return m_turnpoints.GetAt(i); }
  TurnpointPtr FindTurnpointById(int id) const { return m_turnpoints.FindById(id); }
  TurnpointPtr FindTurnpointByName(const CString& name) const { return m_turnpoints.FindByName(name); }
  bool AddTurnpoint(const TurnpointPtr& turnpoint, bool renumber);

  int GetRouteCount() const { return m_routes.GetCount(); }
  RoutePtr GetRoute(int i) const { return m_routes.GetAt(i); }
  RoutePtr FindRouteById(int id) const { return m_routes.FindById(id); }
  // bind: each point is first bound to the database turnpoint of the same name; points
  // without one add their own turnpoint to the database.
  bool AddRoute(const RoutePtr& route, bool renumber, bool bind);
  bool RemoveRoute(int id);

  // The lists themselves, for the filters and the drivers.
  const CTurnpointList& Turnpoints() const { return m_turnpoints; }
  const CRouteList& Routes() const { return m_routes; }

  // Through the current filter. Load empties turnpoints and routes first; Save writes
  // nothing when the database is unchanged and the path is the remembered one. The
  // remembered file name changes only when a load or save succeeded.
  bool Load(const CString& path);
  bool Save(const CString& path);
  // Reads `path` with `filter` and, only when the whole file was read, replaces the
  // turnpoints and routes with it and makes `filter` the current one; a file the filter
  // refuses changes nothing.
  bool LoadWith(const CString& path, const FileFilterPtr& filter);

  // Gives every turnpoint whose short name is empty or longer than `limit` a new one that
  // fits and is unique. A limit of 0 or below (a recorder that reports none) is no limit.
  bool MakeShortNames(int limit);
  void BuildShortName(CTurnpoint& turnpoint, int limit);

 private:
  static bool ReadFile(const CString& path, const FileFilterPtr& filter, CTurnpointList& turnpoints,
                       CRouteList& routes);

  bool m_modified = false;
  CString m_fileName;
  CString m_saveWarning;
  CTurnpointList m_turnpoints;
  CRouteList m_routes;
  CDeclaration m_declaration{-1};
  std::vector<FileFilterPtr> m_filters;
  FileFilterPtr m_currentFilter;
};
