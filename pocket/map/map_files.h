// The open map files: one per map screen (0, 1) and zoom level, found in the data folders
// at start-up, and the terrain file. Levels 4 to 7 magnify the level-3 file: their rows
// refer to the level-3 file object, which only the level-3 row owns and closes.
#pragma once
#include "base/cstring.h"
#include "pocket/core/line_file.h"
#include "pocket/core/settings_vars.h"

inline constexpr int kMapFileLevels = 4;  // levels with a file of their own

// The map file of each zoom row (null: none).
extern CFileNoThrow* gZoomMapFiles[kMapScreens][kZoomLevels];
// Path each map screen's file of level 0..3 was found at (empty: none), index
// screen x 4 + level; files are reopened from here after a storage card comes back.
extern CString gMapFilePaths[kMapScreens * kMapFileLevels];
// The terrain file "pSorvaneRA.map" (null: none).
extern CFileNoThrow* pgTerrainMapFile;

// Looks `name` up in the data folders without a message and opens it for reading, other
// readers and writers allowed, into `file` (an open file there is closed and reused).
// Returns the path found, also when opening it failed (then `file` is cleared); an empty
// text, with `file` cleared, when the name is not found.
CString OpenMapFile(CFileNoThrow*& file, const CString& name);

// Opens `name` for zoom level 0..3 on both map screens and records the paths; for level 3
// the rows of levels 4..7 then refer to the same file. The hot-spot dialog uses it too.
void SetZoomMapFile(const CString& name, int level);

// Why the map file `name` could not serve a zoom level: empty when it is found in the data
// folders, opens and has a header the map accepts; else the reason, for the log and the
// pilot. Nothing the map uses is touched.
CString MapFileUnusable(const CString& name);

// Start-up: opens "pSorvane0.map" .. "pSorvane3.map" and the terrain file, logging where
// each was found.
void FindMapFiles();

// Closes and forgets every map file (shut-down, and the install-from-card start).
void CloseMapFiles();
