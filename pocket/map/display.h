// CDisplay: the moving map's central object, one instance (pgDisplay) for the 240 x 320
// screen. It keeps the per-screen view state (zoom level, map origin, glider position,
// view mode, rotation), owns the two drawing surfaces, the rotation tables and the thirty
// info boxes, and paints a frame (display_paint.cpp; the view geometry is in
// display_view.cpp).
//
// The view state that the settings file keeps (zoom level, map origin and glider position
// of each screen) is not copied: the members below are references to those settings
// variables, so that loading the settings and the display always agree.
//
// Map positions are file pixels of a map file (x east, y north); a zoom level multiplies
// them by its zoom factor ("scaled" map pixels). On screen s with origin (ox, oy) a scaled
// point (X, Y) stands, before rotation, at screen (X - ox, oy - Y).
//
// The info boxes live in a module above the map; the display holds them as opaque pointers
// and reaches their behaviour through CDisplayLinks (display_links.h).
#pragma once

#include "base/cstring.h"
#include "base/wintypes.h"
#include "dib_surface.h"
#include "display_links.h"
#include "gdi/cdc.h"
#include "kernel/sync_classes.h"
#include "pocket/core/settings_vars.h"
#include "rotation_tables.h"

enum ThumbType : int;
class CTile;

inline constexpr int kDisplayScreens = kScreens;  // 0, 1 map; 2 profile; 3 circling; 4 spare
inline constexpr int kFrameTilesMax = 16;
inline constexpr COLORREF kMapBackground = RGB(220, 220, 220);

class CDisplay {
 public:
  CDisplay(HDC screen, int width, int height);
  virtual ~CDisplay();
  CDisplay(const CDisplay&) = delete;
  CDisplay& operator=(const CDisplay&) = delete;

  // One frame of the current screen, composed in dibScreen and copied into `target`.
  void Paint(CDC& target);
  // Copies dibSquare into dibScreen turned by the current screen's rotation.
  void RotateTiles();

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
  // Adds `delta` to the requested angle, kept in [0, 2 pi).
  void RotateMap(int screen, float delta);
  // North, East, South or West from bits 0..2 of the screen's orientation (0 for the
  // others, whose rotation the frame sets).
  void ApplyFixedOrientation(int screen);
  // Task editing happens on a north-up map: the map screens' angles are kept meanwhile.
  void SuspendRotation();
  void ResumeRotation();
  // The current screen's snapped angle.
  float GetRotation() const;

  // View geometry (display_view.cpp); each works on the current screen unless one is
  // passed.
  // The latest fix (plus `offset` fixes, not below the first) in scaled map pixels of the
  // screen's zoom level; false without a fix or on a screen without a map.
  bool GetViewCentre(int screen, double& x, double& y, int offset) const;
  void UpdateProfileAxes();
  // The latest fix in the file pixels of map files 0..3 becomes the start of a fixed track
  // line (aTrackLineStart); nothing without a fix.
  void ProjectCurrentPosition();
  void PanMap(double dx, double dy);
  void ComputeZoomOrigin(int level, double& newX, double& newY, double& pivotX, double& pivotY);
  void SetZoomLevel(int level);
  void ChangeZoom(int step);
  static int FloorDiv(double value, int divisor);
  void RotateScreenPoint(double& x, double& y) const;
  void RotateMapPoint(double& x, double& y) const;
  void MapToScreen(int& x, int& y, float mapX, float mapY, float factor) const;
  void ScreenToMap(float& mapX, float& mapY, int x, int y, float factor) const;
  int ScaledDistance(double value) const;

  // Overlays drawn over the tiles in every frame (display_overlays.cpp).
  void DrawStatusLed();
  void PaintGliderEtc();
  void DrawGlider(double x, double y, float heading, float rotation, float scale);
  void DrawWaypointLabels();
  void DrawZoomAndScale();
  void DrawScreenIndicator();
  void BuildScaleBars();
  // While info boxes are arranged or a task is edited: the scroll arrows beside the middle
  // info-box column and the return icon in each corner that opens main menu #1.
  void DrawEditIcons();
  // The wind the glider's arrow shows and the brush it gets (null: the default); false
  // when there is no wind to show. See display_overlays.cpp for the colour rule.
  bool GliderWind(float& speed, float& direction, CBrush*& brush, float scale) const;

  // The circling screen (display_circling.cpp).
  void PaintCirclingView();
  void SetCirclingGeometry(int style);
  void ClimbToRadius(float& radius, CBrush*& brush, float average, int climb, int style) const;
  void DrawRingBand(CBrush& brush, float a, float b, float inner, float outer);
  void PlotCirclingSample(int direction, float turn, float radius, CBrush* brush, float& distance, float climb);
  void PlotTrailDot(float bearing, float distance, float size, CBrush* brush, float climb);

  // Stylus hit tests in unrotated screen pixels (display_hit_tests.cpp).
  static int HitCorner(int x, int y);
  static int HitEdgeCentre(int x, int y);
  int HitThumbScrollArrows(int x, int y);
  void ScrollThumbs(int direction);
  int HitTestLabels(int x, int y);
  POINT GetDragPosition(int x, int y) const;
  static int HitReplaySlower(int x, int y);
  static int HitReplayStop(int x, int y);
  static int HitReplayFaster(int x, int y);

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
  double dPivotLat = 0;
  double dPivotLon = 0;
  double adPrevCentreX[kScreens] = {};
  double adPrevCentreY[kScreens] = {};
  BOOL boGliderInBox = FALSE;
  float fTrack = 0;
  int iWidth;
  int iHeight;
  int iCentreX;
  int iCentreY;
  double dBoxLeft, dBoxRight, dBoxTop, dBoxBottom;  // the inner box, 16 % in from each edge

  // The frame is composed in dibScreen; rotated map screens lay their tiles into the
  // square dibSquare (side = the screen's diagonal) first.
  DibSurface dibScreen;
  DibSurface dibSquare;
  int iSquareSide;
  int iSquareOffsetX;
  int iSquareOffsetY;
  CRotationTables rotation;

  float afRequestedRotation[3] = {};
  float afSavedRotation[2] = {};
  int aiRotationIndex[3] = {};
  float afRotation[3] = {};
  float afSin[3] = {};
  float afCos[3] = {1, 1, 1};
  float fOneDegree;
  float fHalfDegree;

  // The tiles the last frame laid (no entry for a cell that got none).
  CTile* apFrameTiles[kFrameTilesMax] = {};
  int iFrameTiles = 0;
  int iFrameTilesMax = kFrameTilesMax;

  CThumb* apThumbs[kDisplayThumbs] = {};
  BOOL boThumbEditMode = FALSE;
  BOOL boMiddleThumbsShown = TRUE;  // the middle info-box column is drawn
  BOOL boMiddleShownBeforeEdit = TRUE;  // boMiddleThumbsShown before the task editing began
  int iDraggedThumb = -1;           // placement being dragged, -1 none
  char cTaskEditMode = 0;
  struct { float x, y; } aTrackLineStart[4] = {};
  int iCirclingStyle = 1;  // the circling screen's style (1 rings, 0 dots), toggled by its zoom keys
  int iSavedThumbLayout = 0;

  // Overlay state: the blink phase shared by the status lamp and the glider warning, the
  // scale bars per map screen, unit (km, NM, SM; 3 the zoom number) and zoom level.
  BYTE cBlinkCounter = 0;
  // The frame's blink phase (the counter's low bit at the frame's start); a frame that
  // draws a blinking element advances the counter once, at its end.
  int BlinkPhase() {
    boBlinkDrawn = TRUE;
    return cBlinkCounter & 1;
  }
  BOOL boBlinkDrawn = FALSE;
  BYTE abScaleLength[2][3][8] = {};
  CString asScaleText[2][4][8];
  double adScaleFactor[2][8] = {};  // the zoom factors the scale bars were built for
  POINT ptGlider{}, ptTarget{};
  // The pen of the line to the nearest airspace, chosen by the nearest-airspace info box
  // by its warning level; null: the thin black line alone.
  CPen* pNearestAirspacePen = nullptr;
  POINT aptReplayText[4] = {};  // "-", one-digit speed, two-digit speed, "+"

  // Task editing on the map: the markers the task overlay drew, the one grabbed last and
  // where in it, the selected point and the FAI-assistance option.
  RECT arcTaskLabels[20] = {};
  int iTaskLabelCount = 0;
  POINT ptLabelGrab{};
  int iGrabbedLabel = -1;
  int iSelectedTaskPoint = 0;
  // Repeated taps on one task label cycle the FAI-assistance leg (1, 0, 2, ...).
  int iLastTappedLabel = -1;
  int iTapCycle = 1;
  BOOL boTapPending = FALSE;

  // The edit modes' icons (return, scroll up, scroll down), each in its own memory DC.
  CBitmap abmIcons[3];
  CDC adcIcons[3];
  int iIconWidth = 0;
  int iIconHeight = 0;

  // Circling screen geometry and state.
  int iCirclingCentreX;
  int iCirclingCentreY;
  int iTrailCentreY = 100;
  float fSampleRadius = 0, fPrevSampleX = 0, fPrevSampleY = 0, fOuterRadius = 0, fGreenFrom = 0, fYellowFrom = 0,
        fInnerRadius = 0;
  BOOL boGongArmed = FALSE;
  CString sGongPath;

  // Goal memory: 0..5 a goal slot, -2 a task from the task list, -3 the planned task.
  int iGoalSlot = 0;
  int iPrevGoalSlot = -1;
  // The goal slot the goal info box shows (-1 none).
  int iGoalShown = -1;

 private:
  // The frame's stages (display_paint.cpp).
  void UpdateView(int screen);
  void LayTiles(int screen);
  void LayRotatedTiles(int screen);
  void LayUnrotatedTiles(int screen);
  void PaintOverlays(int screen);
  void MeasureReplayTexts();
};

extern CDisplay* pgDisplay;

// The circling screen shows climbs relative to the circle's average instead of to 0.
extern BOOL bogClimbRelative;

// The scale bar's step for the ground distance that 32 pixels cover (in the unit).
float ScaleBarStep(float distance);

// The current screen (0..3): the settings keep it.
inline int& ScreenIndex() { return igCurrentScreen; }

// The tile (column, row) of the current screen's map image at `level`, recorded in the
// tile pipe so that the tile thread renders it and the pool keeps it; null when the pipe
// is full or the pool has no tiles. Takes gTilesLock (the caller may hold it already).
CTile* GetTileBuildPipe(int screen, int level, int column, int row);
