// What the view's input handlers and the main-menu entries reach of the modules around
// them: the serial thread's port hand-over, the display's hit tests and drags, the context
// menus, the IGC save and the navigation dialogs. The program installs its implementation
// (app_view_links.h) in its composition root; a use before that is reported
// (pocket/core/link_report.h) and answers "nothing there" through CNullViewLinks. Tests put
// recording links in their place.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"
#include "gdi/gdi_types.h"
#include "kernel/sync_classes.h"

class CWnd;

class CViewLinks {
 public:
  virtual ~CViewLinks() = default;

  // Serial thread: its running flag, pgPortMutex (null until its first step) and
  // SerialPortState.
  virtual BOOL SerialThreadRunning() = 0;
  virtual CMutex* PortMutex() = 0;
  virtual int PortState() = 0;
  virtual void SetPortState(int state) = 0;
  // Stops the serial thread cooperatively (its port closed to end a read, its stop event
  // set, a bounded join; pgPortMutex stays) and starts a fresh one.
  virtual void RestartSerialThread(CWnd* view, HDC hdc) = 0;
  // The polling sleeps of the port hand-over.
  virtual void Wait(DWORD ms) = 0;

  // QUIT: the flight becomes an IGC file; this also stops the worker threads.
  virtual void SaveIgcFile() = 0;

  // Display hit tests: corner 1 top left, 2 top right, 3 bottom left, 4 bottom right;
  // edge centre 1 top, 3 left, 5 right, 7 bottom; 0 none.
  virtual int HitCorner(int x, int y) = 0;
  virtual int HitEdgeCentre(int x, int y) = 0;
  // The kind (ThumbType) of the info box under the point, -1 none.
  virtual int ThumbAt(int x, int y) = 0;
  // Info-box editing: the placement under the point (-1 none), dragging and dropping it,
  // and the scroll arrows of the middle column (TRUE when hit; they scroll themselves).
  virtual int ThumbPlacementAt(int x, int y) = 0;
  virtual void MoveThumb(int placement, int x, int y) = 0;
  virtual void DropThumb(int placement) = 0;
  virtual BOOL ThumbScrollArrows(int x, int y) = 0;
  // Task editing: the task-point label under the point (-1 none), dragging it, and the
  // point selected for the context menu.
  virtual int TaskLabelAt(int x, int y) = 0;
  virtual void MoveTaskPoint(int label, int x, int y) = 0;
  // The display's selected task point (0 without a display).
  virtual int SelectedTaskPoint() = 0;
  virtual void SetSelectedTaskPoint(int point) = 0;
  // Map drags (the caller holds the display lock when it has one).
  virtual void PanMap(double dx, double dy) = 0;
  virtual void RotateMap(int screen, double radians) = 0;
  // The replay control under the point: 1 slower, 2 stop, 3 faster, 0 none.
  virtual int ReplayControlAt(int x, int y) = 0;
  // The profile's time (seconds since the first fix) at a screen column, -1 none.
  virtual int ProfileTimeAt(int x) = 0;
  // The turnpoint candidates of a quick tap on a map screen (run modal; workers paused by
  // the caller).
  virtual void RunTurnpointCandidates(int x, int y) = 0;
  // The tap-and-hold popup of menu resource 139 or 143 at a screen point; the chosen
  // command id, 0 for none. `locked` checks "WP lock", `noPoints` greys "Config WP".
  virtual UINT TrackContextMenu(int menu, POINT screen, BOOL locked, BOOL noPoints) = 0;
  // A navigation dialog of main-menu entry `entry`: runs it and answers its result.
  virtual int RunNavigationDialog(int entry, int (*run)()) = 0;
};

// No serial thread, no port, no display, no menus: nothing hit, nothing run, nothing
// saved. What ViewLinks hands out when nothing is installed.
class CNullViewLinks : public CViewLinks {
 public:
  BOOL SerialThreadRunning() override { return FALSE; }
  CMutex* PortMutex() override { return nullptr; }
  int PortState() override { return 0; }
  void SetPortState(int) override {}
  void RestartSerialThread(CWnd*, HDC) override {}
  void Wait(DWORD) override {}
  void SaveIgcFile() override {}
  int HitCorner(int, int) override { return 0; }
  int HitEdgeCentre(int, int) override { return 0; }
  int ThumbAt(int, int) override { return -1; }
  int ThumbPlacementAt(int, int) override { return -1; }
  void MoveThumb(int, int, int) override {}
  void DropThumb(int) override {}
  BOOL ThumbScrollArrows(int, int) override { return FALSE; }
  int TaskLabelAt(int, int) override { return -1; }
  void MoveTaskPoint(int, int, int) override {}
  int SelectedTaskPoint() override { return 0; }
  void SetSelectedTaskPoint(int) override {}
  void PanMap(double, double) override {}
  void RotateMap(int, double) override {}
  int ReplayControlAt(int, int) override { return 0; }
  int ProfileTimeAt(int) override { return -1; }
  void RunTurnpointCandidates(int, int) override {}
  UINT TrackContextMenu(int, POINT, BOOL, BOOL) override { return 0; }
  int RunNavigationDialog(int, int (*)()) override { return 0; }
};

// The installed links (a reported stand-in when none is installed).
CViewLinks& ViewLinks();
// Installs links; nullptr uninstalls them. The object must outlive its use.
void SetViewLinks(CViewLinks* links);
