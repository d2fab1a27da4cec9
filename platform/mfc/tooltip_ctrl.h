// CToolTipCtrl and the wait cursor.
#pragma once

#include "mfc/wnd.h"
#include "ui/tooltip.h"

class CToolTipCtrl : public CWnd {
 public:
  // A hidden popup owned by `parent`'s window.
  BOOL Create(CWnd* parent, DWORD style = 0);
  BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
  void DelTool(CWnd* wnd, UINT_PTR id = 0);
  void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id = 0);
  void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active); }
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
  void SetDelayTime(UINT which, int ms) { SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0)); }
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void Pop() { SendMessage(TTM_POP); }
};

// Counts nested busy spells: the first shows the wait cursor, the last gives back the cursor
// that was there before. `delta` +1 begins a spell, -1 ends one, 0 shows the wait cursor
// again (after a message box or dialog changed it).
void AfxDoWaitCursor(int delta);

// The wait cursor for the life of the object.
class CWaitCursor {
 public:
  CWaitCursor() { AfxDoWaitCursor(1); }
  ~CWaitCursor() { AfxDoWaitCursor(-1); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() { AfxDoWaitCursor(0); }
};
