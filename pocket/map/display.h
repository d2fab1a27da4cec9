// CDisplay: the moving map's central object, one instance (pgDisplay) for the 240 x 320
// screen. It keeps the per-screen view state, owns the thirty info boxes and paints a frame.
//
// The view state that the settings file keeps (zoom level, map origin and glider position
// of each screen) is not copied: the members below are references to those settings
// variables, so that loading the settings and the display always agree.
//
// The info boxes live in a module above the map; the display holds them as opaque pointers
// and reaches their behaviour through CDisplayLinks (display_links.h).
#pragma once

#include "base/cstring.h"
#include "base/wintypes.h"
#include "display_links.h"
#include "gdi/cdc.h"
#include "kernel/sync_classes.h"
#include "pocket/core/settings_vars.h"

enum ThumbType : int;

inline constexpr int kDisplayScreens = kScreens;  // 0, 1 map; 2 profile; 3 circling; 4 spare

class CDisplay {
 public:
  CDisplay(HDC screen, int width, int height);
  virtual ~CDisplay();
  CDisplay(const CDisplay&) = delete;
  CDisplay& operator=(const CDisplay&) = delete;

  // One frame: the map area cleared, the status line (the newest fix's position, if any)
  // and the current layout's info boxes.
  void Paint(CDC& dc);

  // Info boxes.
  CThumb* GetThumb(ThumbType type) const;
  void SetDefaultThumbLayout();
  void ApplyThumbVisibility();
  void SetThumbFlagAllScreens(int type);
  void SetThumbsMode(int state);
  void RedrawThumbs();
  void SetTargetCaptions(int task);

  // Rotation: the requested angle of a screen, snapped to whole degrees.
  void SetRotation(int screen, float angle);
  void ApplyRotation(int screen, float angle);
  // North, East, South or West from bits 0..2 of the screen's orientation (0 for the
  // others, whose rotation the frame sets).
  void ApplyFixedOrientation(int screen);

  CMutex mtxDisplay;  // taken by every thread that changes what a frame depends on

  // Per-screen view state kept in the settings (references, see above).
  int (&aiZoomLevel)[kScreens] = igZoomLevel;
  double (&adOriginX)[kScreens] = gMapOriginX;
  double (&adOriginY)[kScreens] = gMapOriginY;
  double (&adGliderX)[kScreens] = gGliderScreenX;
  double (&adGliderY)[kScreens] = gGliderScreenY;
  int (&aiViewMode)[3] = igCenterMode;
  int (&aiOrientation)[kMapScreens] = gMapOrientation;

  int aiLastZoomLevel[3] = {-1, -1, -1};
  BOOL aboPivotStale[kScreens] = {TRUE, TRUE, TRUE, TRUE, TRUE};
  int iWidth;
  int iHeight;
  int iCentreX;
  int iCentreY;
  double dBoxLeft, dBoxRight, dBoxTop, dBoxBottom;  // the inner box, 16 % in from each edge

  float afRequestedRotation[3] = {};
  int aiRotationIndex[3] = {};
  float afRotation[3] = {};
  float afSin[3] = {};
  float afCos[3] = {1, 1, 1};
  float fOneDegree;
  float fHalfDegree;

  CThumb* apThumbs[kDisplayThumbs] = {};
  BOOL boThumbEditMode = FALSE;
  BOOL boMiddleThumbsShown = TRUE;  // the middle info-box column is drawn
  int iDraggedThumb = -1;           // placement being dragged, -1 none
  char cTaskEditMode = 0;
  int iSavedThumbLayout = 0;

  // Goal memory: 0..5 a goal slot, -2 a task from the task list, -3 the planned task.
  int iGoalSlot = -1;
  int iPrevGoalSlot = -1;

  // The status line the last frame drew (for tests and the live view).
  CString sStatusLine;
};

extern CDisplay* pgDisplay;

// The current screen (0..3): the settings keep it.
inline int& ScreenIndex() { return igCurrentScreen; }
