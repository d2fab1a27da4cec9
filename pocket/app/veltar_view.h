// The main view: the program's start-up runs in its creation, the loading of the navigation
// data in the deferred start-up command, and the shut-down in its destruction. The worker
// threads reach it only by posting commands.
#pragma once
#include "mfc/framework.h"

class CVeltarview : public CView {
 public:
  DECLARE_DYNCREATE(CVeltarview)
  // Nothing to restore yet (infra-red, Bluetooth port); no key counted.
  CVeltarview();
  // Gives the hardware keys back to the shell.
  ~CVeltarview() override;
  void OnDraw(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Deferred start-up (command 32798): loads waypoints, routes, airspaces and an
  // interrupted flight behind the start-up window, with the workers paused.
  void OnLoadData();

  CDC* ClientDC() const { return m_pClientDC; }

  // The tap-and-hold notification: the context menu of task editing or of the profile.
  void OnContextMenu();

  // Where the last context menu opened or the last quick tap was (client pixels).
  POINT LongPressPoint() const { return m_longPress; }

  // Takes the hardware keys 193..207 from the shell for this view (start-up).
  void GrabHardwareKeys();

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  // Hardware keys: arrows act at once, other keys are counted (1, 2 or 3 presses within
  // 400 ms) and act when the key window ends (OnTimer).
  void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
  // A grabbed hardware key arrives as a hot key; it counts as that key's release.
  void OnHotKey(UINT id, UINT modifiers, UINT key) override;
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void ReleaseHardwareKeys();
  void EndStylus();
  void HandleRelease(int x, int y);

  CDC* m_pClientDC = nullptr;

  // Input state.
  POINT m_lastStylus{0, 0};
  POINT m_longPress{0, 0};
  BOOL m_stylusDown = FALSE;
  POINT m_press{0, 0};
  POINT m_previousDrag{0, 0};
  UINT_PTR m_keyTimer = 0;
  short m_keyCount = 0;
  int m_lastKey = 0;
  int m_tapTolerance = 5;
  BOOL m_rotationDrag = FALSE;
  DWORD m_dragEndTick = 0;
  DWORD m_pressTick = 0;
  // The drag state the display keeps natively (map, info box); the grabbed task label is the
  // display's.
  BOOL m_mapDragged = FALSE;
  BOOL m_labelDragStarted = FALSE;
  BOOL m_thumbDragStarted = FALSE;
  int m_draggedThumb = -1;
  // Tap-and-hold: recognised by the view while the stylus rests; the release that follows
  // a recognised hold does nothing else.
  BOOL m_holdRecognised = FALSE;
  HWND m_hotKeyWindow = nullptr;
};
