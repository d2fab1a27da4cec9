// What the view's input handlers and the main-menu entries reach of the modules around
// them: the serial thread's port hand-over (the defaults reach the serial thread itself),
// and, with "nothing there" defaults until those modules offer them, the display's hit
// tests and drags, the context menus, the IGC save and the dialogs that are not built yet.
// Tests put recording links in their place.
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
  virtual BOOL SerialThreadRunning();
  virtual CMutex* PortMutex();
  virtual int PortState();
  virtual void SetPortState(int state);
  // Stops the serial thread cooperatively (its port closed to end a read, its stop event
  // set, a bounded join; pgPortMutex stays) and starts a fresh one.
  virtual void RestartSerialThread(CWnd* view, HDC hdc);
  // The polling sleeps of the port hand-over.
  virtual void Wait(DWORD ms);

  // QUIT: the flight becomes an IGC file; this also stops the worker threads.
  virtual void SaveIgcFile();

  // Display hit tests: corner 1 top left, 2 top right, 3 bottom left, 4 bottom right;
  // edge centre 1 top, 3 left, 5 right, 7 bottom; 0 none.
  virtual int HitCorner(int x, int y);
  virtual int HitEdgeCentre(int x, int y);
  // The kind (ThumbType) of the info box under the point, -1 none.
  virtual int ThumbAt(int x, int y);
  // Info-box editing: the placement under the point (-1 none), dragging and dropping it,
  // and the scroll arrows of the middle column (TRUE when hit; they scroll themselves).
  virtual int ThumbPlacementAt(int x, int y);
  virtual void MoveThumb(int placement, int x, int y);
  virtual void DropThumb(int placement);
  virtual BOOL ThumbScrollArrows(int x, int y);
  // Task editing: the task-point label under the point (-1 none), dragging it, and the
  // point selected for the context menu.
  virtual int TaskLabelAt(int x, int y);
  virtual void MoveTaskPoint(int label, int x, int y);
  // The display's selected task point (0 without a display).
  virtual int SelectedTaskPoint();
  virtual void SetSelectedTaskPoint(int point);
  // Map drags (the caller holds the display lock when it has one).
  virtual void PanMap(double dx, double dy);
  virtual void RotateMap(int screen, double radians);
  // The replay control under the point: 1 slower, 2 stop, 3 faster, 0 none.
  virtual int ReplayControlAt(int x, int y);
  // The profile's time (seconds since the first fix) at a screen column, -1 none.
  virtual int ProfileTimeAt(int x);
  // The turnpoint candidates of a quick tap on a map screen (run modal; workers paused by
  // the caller).
  virtual void RunTurnpointCandidates(int x, int y);
  // The tap-and-hold popup of menu resource 139 or 143 at a screen point; the chosen
  // command id, 0 for none. `locked` checks "WP lock", `noPoints` greys "Config WP".
  virtual UINT TrackContextMenu(int menu, POINT screen, BOOL locked, BOOL noPoints);
  // A navigation dialog of main-menu entry `entry`: runs it and answers its result.
  virtual int RunNavigationDialog(int /*entry*/, int (*run)()) { return run(); }
};

// The links in force; never null (the defaults until SetViewLinks).
CViewLinks& ViewLinks();
// nullptr puts the defaults back.
void SetViewLinks(CViewLinks* links);
