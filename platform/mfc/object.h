// CObject with run-time class information, enough for IsKindOf and for the document
// template to create documents, frames and views by class.
#pragma once

#include "base/wintypes.h"

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  BOOL IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
      if (c == base) return TRUE;
    return FALSE;
  }
};

#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNAMIC(name)                     \
 public:                                          \
  static const CRuntimeClass class##name;         \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name) \
  DECLARE_DYNAMIC(name)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(name, base)                                                        \
  const CRuntimeClass name::class##name{#name, sizeof(name), nullptr, RUNTIME_CLASS(base)}; \
  const CRuntimeClass* name::GetRuntimeClass() const { return &class##name; }

#define IMPLEMENT_DYNCREATE(name, base)                                                      \
  CObject* name::CreateObject() { return new name; }                                         \
  const CRuntimeClass name::class##name{#name, sizeof(name), &name::CreateObject,            \
                                        RUNTIME_CLASS(base)};                                \
  const CRuntimeClass* name::GetRuntimeClass() const { return &class##name; }

class CObject {
 public:
  static const CRuntimeClass classCObject;
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

// Commands travel through command targets: the frame passes them to its view, the view's
// document and the application.
// Begins (+1) or ends (-1) a busy spell under the wait cursor, or shows it again (0).
void AfxDoWaitCursor(int delta);

class CCmdTarget : public CObject {
 public:
  DECLARE_DYNAMIC(CCmdTarget)
  void BeginWaitCursor() { AfxDoWaitCursor(1); }
  void EndWaitCursor() { AfxDoWaitCursor(-1); }
  void RestoreWaitCursor() { AfxDoWaitCursor(0); }
  // Handles command `nID` (notification `nCode`); TRUE when handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
};
