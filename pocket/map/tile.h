// CTile: one 256 x 256 off-screen tile of a map screen or the profile screen. It is set up
// for a key (screen, zoom level, tile column, tile row) and then rendered once by the tile
// thread: the map pictures of its area into the raster-only bitmap, then the working
// bitmap from it. The paint thread only copies the working bitmap.
//
// Tile (c, r) covers scaled map x 256c .. 256c + 255 and y 256r .. 256r + 255 (rows
// negative downward); its top edge is y = 256 (r + 1).
#pragma once

#include "base/wintypes.h"
#include "gdi/cdc.h"
#include "pocket/core/settings_vars.h"

inline constexpr int kTileSide = 256;
inline constexpr COLORREF kTileBackground = RGB(220, 220, 220);
inline constexpr COLORREF kTileFailed = RGB(255, 0, 0);  // a map tile that could not be read
inline constexpr COLORREF kTileWhite = RGB(255, 255, 255);
inline constexpr int kTileLabels = 100;  // waypoint labels a tile keeps for the paint thread

// A waypoint label waiting for the paint thread: the waypoint, its position in file
// pixels of the tile's map file, and where it would stand in the tile.
struct STileLabel {
  int iWaypoint = -1;
  float fX = 0;
  float fY = 0;
  int iX = 0;
  int iY = 0;
};

class CTile {
 public:
  // Creates the two bitmaps compatible with `screen` and their DCs; a failure is logged
  // and leaves boFailed set.
  explicit CTile(HDC screen);
  ~CTile();
  CTile(const CTile&) = delete;
  CTile& operator=(const CTile&) = delete;

  void Setup(int screen, int level, int column, int row);
  void Render(int screen);
  void RenderRaster();
  // Reads file tile (column, row) of the tile's map file and stretches it into the
  // rectangle of the raster-only bitmap; false when it could not be read or decoded.
  bool DrawRasterTile(int fileColumn, int fileRow, int x, int y, int width, int height);

  // Overlay layers of a map tile (tile_layers.cpp): airspaces and waypoints once per
  // rendering, the track incrementally up to the newest fix each time a finished tile is
  // requested, at most 100 older fixes per request.
  void RenderAirspaces();
  void RenderWaypoints();
  // Draws the queued labels into the tile; afterwards the tile draws its own labels.
  void FlushWaypointLabels();
  void UpdateTrack(int newest);
  void DrawTrack(int from, int to);

  // The profile screen's tiles (tile_profile.cpp): time and altitude grid on rendering,
  // then one column per new fix, the wind history and the sprint band.
  void RenderProfileGrid();
  void UpdateProfile();
  void DrawProfileBar(int fix);
  int DrawProfileWind(int entry);

  CBitmap bmp;       // the working bitmap: what the screen copies
  CBitmap bmpOrig;   // the raster only
  CDC dcBmp;
  CDC dcBmpOrig;

  BYTE abyZoomRow[kZoomRowBytes] = {};  // the zoom row of (screen, level) at set-up
  double dZoom = 1;                     // screen pixels per file pixel
  float fZoom2 = 2;                     // twice that: the profile tiles' vertical scale
  int iScreen = 5;
  int iLevel = 0;
  int iMapIndex = 0;       // the level limited to 3: projection and map file
  int iPictureFormat = 0;  // the format tried first for the next map tile
  int iColumn = 0;
  int iRow = 0;
  int iLeft = 0;
  int iTop = 0;
  RECT rcFile{};  // the tile's extent in file pixels, 30 pixels wider on each side
  BOOL boRasterDone = FALSE;
  BOOL boRasterShown = FALSE;  // the working bitmap was last cleared from the raster
  BOOL boAirspacesDone = FALSE;
  BOOL boTaskDone = FALSE;
  BOOL boWaypointsDone = FALSE;
  int iRedrawMode = 1;
  int iTrackOldest = -1;
  int iTrackNewest = -1;
  int iLabelCount = 0;  // queued labels; -1 once they are drawn into the tile
  STileLabel aLabels[kTileLabels];
  BOOL boFailed = FALSE;

  // Profile state: times in seconds since the first fix; x in tile pixels.
  int iFirstSecond = 0;
  int iLastSecond = 0;
  int iLastDrawnTime = -1;
  int iPrevColumnX = 0;
  BOOL boPrevColumnSet = FALSE;
  int iWindThreshold = -1;
  int iSprintEndTime = -1;
  int iBandStartX = 0;
  BOOL boBandStartSet = FALSE;

  void ResetOverlayState();

 private:
  void Fill(CDC& dc, COLORREF colour);
};
