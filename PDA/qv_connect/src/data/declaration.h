// CDeclaration: the flight declaration held for the connected recorder. It always has a
// route: with none chosen, a blank one named "No route selected".
#pragma once

#include "route.h"

class CDeclaration {
 public:
  // Texts empty, a blank route installed; id -1 means no declaration.
  explicit CDeclaration(int id = -1);
  CDeclaration(const CDeclaration& other) = default;
  CDeclaration& operator=(const CDeclaration& other) = default;
  virtual ~CDeclaration() = default;

  // Becomes a newly made declaration with id -1 (with a new blank route).
  void Reset();
  // Copies id and texts and shares the other's route.
  void Assign(const CDeclaration& other);
  // Ids and texts equal, both routes present or both absent; route contents not compared.
  bool Equals(const CDeclaration& other) const;
  bool Differs(const CDeclaration& other) const { return !Equals(other); }

  int GetId() const { return m_id; }
  void SetId(int id) { m_id = id; }

  // Setters drop trailing white space; leading blanks stay.
  CString GetPilot() const { return m_pilot; }
  void SetPilot(const CString& text);
  CString GetGliderType() const { return m_gliderType; }
  void SetGliderType(const CString& text);
  CString GetGliderId() const { return m_gliderId; }
  void SetGliderId(const CString& text);
  CString GetCompId() const { return m_compId; }
  void SetCompId(const CString& text);
  CString GetCompClass() const { return m_compClass; }
  void SetCompClass(const CString& text);

  // A non-null route is shared and true returned; a null one installs a blank route and
  // gives false.
  bool SetRoute(const RoutePtr& route);
  RoutePtr GetRoute() const { return m_route; }
  // Installs a newly made blank route named "No route selected".
  void ClearRoute();

 private:
  int m_id;
  CString m_pilot;
  CString m_gliderType;
  CString m_gliderId;
  CString m_compId;
  CString m_compClass;
  RoutePtr m_route;
};
