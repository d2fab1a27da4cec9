/*
 * Keeps a declaration's route pointer non-null by installing a blank route wherever none is given,
 * and trims the texts on their way in.
 */
#include "declaration.h"

#include "data_texts.h"

namespace {
CString Trimmed(const CString& text) {
  CString copy = text;
  copy.TrimRight();
  return copy;
}
}  // namespace

CDeclaration::CDeclaration(int id) : m_id(id) { ClearRoute(); }

// Assigning from a fresh temporary also brings in that temporary's own blank route.
void CDeclaration::Reset() { *this = CDeclaration(-1); }

void CDeclaration::Assign(const CDeclaration& other) { *this = other; }

bool CDeclaration::Equals(const CDeclaration& other) const {
  return m_id == other.m_id && m_pilot == other.m_pilot && m_gliderType == other.m_gliderType &&
         m_gliderId == other.m_gliderId && m_compClass == other.m_compClass && m_compId == other.m_compId &&
         m_route.IsNull() == other.m_route.IsNull();
}

void CDeclaration::SetPilot(const CString& text) { m_pilot = Trimmed(text); }
void CDeclaration::SetGliderType(const CString& text) { m_gliderType = Trimmed(text); }
void CDeclaration::SetGliderId(const CString& text) { m_gliderId = Trimmed(text); }
void CDeclaration::SetCompId(const CString& text) { m_compId = Trimmed(text); }
void CDeclaration::SetCompClass(const CString& text) { m_compClass = Trimmed(text); }

bool CDeclaration::SetRoute(const RoutePtr& route) {
  if (route.IsNull()) {
    ClearRoute();
    return false;
  }
  m_route = route;
  return true;
}

void CDeclaration::ClearRoute() {
  // Copies of this declaration and the database's route list may hold the present route too, so a
  // new object is made instead of renaming that one.
  RoutePtr blank(new CRoute);
  blank->SetName(qvdata::kNoRouteSelected);
  m_route = blank;
}
