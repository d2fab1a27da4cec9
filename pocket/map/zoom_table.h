// gZoomTable: one 40-byte row per (map screen, zoom level), kept in the settings
// (gZoomRows). Fields, by byte offset:
//
//   0  int     level number 0..7
//   4          gap
//   8  double  zoom factor (screen pixels per file pixel)
//  16  int     label font size (points; 0 = no labels)
//  20  BOOL    labels on a transparent background
//  24  int     waypoint symbol size (pixels)
//  28  int     label length (characters)
//  32          the open map file of the level (run time only)
//  36  int     label font weight (400 or 700)
#pragma once

#include "base/wintypes.h"
#include "pocket/core/settings_vars.h"
#include "projections.h"  // GetZoomFactor / SetZoomFactor

inline constexpr int kZoomLevelOffset = 0;
inline constexpr int kZoomLabelSizeOffset = 16;
inline constexpr int kZoomTransparentOffset = 20;
inline constexpr int kZoomSymbolSizeOffset = 24;
inline constexpr int kZoomLabelLengthOffset = 28;
inline constexpr int kZoomLabelWeightOffset = 36;

// One int field of a row; screen 0..1, level 0..7.
int GetZoomRowInt(int screen, int level, int offset);
void SetZoomRowInt(int screen, int level, int offset, int value);

inline int GetZoomLabelSize(int screen, int level) { return GetZoomRowInt(screen, level, kZoomLabelSizeOffset); }
inline int GetZoomLabelWeight(int screen, int level) { return GetZoomRowInt(screen, level, kZoomLabelWeightOffset); }

// Screen pixels per file pixel (on the profile: per second) at a screen's zoom level
// (clamped to 0..7), from the screen's row; 1 for a screen without rows.
double ScreenZoomFactor(int screen, int level);

// A row whose zoom factor is not a positive number (a settings file from before the map
// rows were stored) gets the level's default factor; nothing could be drawn with it.
// Returns how many rows were mended.
int MendZoomFactors();
