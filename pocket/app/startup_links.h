// The steps of start-up and shut-down that reach the display, the info boxes, the tiles and
// the start-up window. Kept apart from the sequence itself so that the order of the
// sequence reads in one place.
#pragma once
#include "base/cstring.h"
#include "gdi/gdi_types.h"

class CWnd;

// After the settings load: the OLC-league box's default flag, box visibility, the fixed
// map orientations, the terrain-clearance box hidden without terrain, layouts laid out.
void ApplyDisplaySettings(bool terrainFileMissing);
// Saves the settings file with the info-box arrangement as the pilot left it; a failure is
// logged.
// TRUE when the settings file was written (a failure is logged).
BOOL SaveSettingsFile();
// Invalidates every tile and puts the position-dependent boxes into the dash state.
void ResetTilesAndBoxes();
// The current MacCready value into its box.
void ShowMacCreadyBox();
// Invalidates every tile (after the navigation data are loaded).
void InvalidateAllTiles();
// The goal slot the display shows.
void SetDisplayGoalSlot(int slot);
// Creates the display objects of CreateGlobalObjects (display, tiles, picture surface) and
// deletes them again.
void CreateDisplayObjects(HDC screen);
void DeleteDisplayObjects();

// The modeless start-up window; null when it could not be created.
void* CreateStartupWindow(CWnd* view);
void SetStartupCount(void* window, int step, int count);
void DestroyStartupWindow(void* window);
// The reset-defaults dialog (after an upgrade).
void RunResetDefaultsDialog();
