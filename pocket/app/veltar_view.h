// The main view: the program's start-up runs in its creation, the loading of the navigation
// data in the deferred start-up command, and the shut-down in its destruction. The worker
// threads reach it only by posting commands.
#pragma once
#include "mfc/framework.h"

class CVeltarview : public CView {
 public:
  DECLARE_DYNCREATE(CVeltarview)
  void OnDraw(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Deferred start-up (command 32798): loads waypoints, routes, airspaces and an
  // interrupted flight behind the start-up window, with the workers paused.
  void OnLoadData();

  CDC* ClientDC() const { return m_pClientDC; }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;

 private:
  CDC* m_pClientDC = nullptr;
};
