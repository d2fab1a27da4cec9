// The long-lived objects of the glide computer: created when the main view is created
// (before any worker thread runs), completed once the settings are loaded, and deleted
// after the worker threads have stopped. An object whose creation failed stays null and
// every user and the delete step skip it.
#pragma once
#include <cstdint>

#include "base/cstring.h"

class CDC;

// Layer flags of zoom levels 0..7 of one map screen.
void SetMapStyleDefaults(uint32_t (&row)[8]);

// Folders, logs, storage roots, stores, locks and drawing tools. `programFile` is the
// running program's path in the device namespace.
void CreateGlobalObjects(CDC* dc, const CString& programFile);
// The second step, after the settings are loaded: label fonts, relation masks, the NMEA
// logging switch, the terrain reader, thermal statistics, name tables, FLARM.
void CreateLateGlobalObjects(CDC* dc);
void DeleteGlobalObjects();

// (Re)creates the label font of one map screen (0, 1) and zoom level (0..7).
void CreateScreenFont(int screen, int level);

// Puts glider positions and map origins that the settings file left off the screen or off
// the map back into range.
void ValidateScreenGeometry();

// The version this program writes into the settings file and compares against.
inline constexpr const wchar_t* kProgramVersion = L"V4.00c";
