// The text twins of a headless run, for tests and tools that check what the pilot sees and
// hears without reading pixels:
//   screen-NNN.txt beside every screenshot screen-NNN.png: one line per info box the
//     screen shows, "title | line | line ...", the box's texts as drawn, row by row from
//     the top (the texts of a row from the left, separated by a blank); boxes in the
//     order they are painted. A box that windows in front hide whole is left out.
//   screen-NNN.window.txt beside it while a window (a dialog, a menu page, a message box)
//     covers the map view: that window's caption, then for each visible control in the
//     window's order the text it shows, one line per line of text (empty lines left out);
//     a combo box gives its chosen entry; a list box every entry, one per line, the
//     selected one marked "> ". A popup menu in front gives its entries, the highlighted
//     one marked "> ".
//   screen-NNN.seen.txt beside it (written by the headless host): for every visible
//     top-level window, front first, whether the picture shows what it drew ("seen"),
//     windows in front hide it or something painted over it ("covered ..."), or it shows
//     nothing but its ground ("blank"); see host/headless.h.
//   screen-NNN.map.txt beside it while the map screen shows arrival heights at waypoints
//     and windows in front leave some of the map seen: one line per label of the last
//     frame, "waypoint | label" ("Velmark | --114 m" below the safety altitude).
//   sounds.txt in the screenshot folder: one line per sound played, "S.S name": the
//     seconds since the start of the run and the wave file's name without its folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

// The twin's text for the screen as it is now. Call with the paint lock held, so that the
// boxes are not redrawn while their texts are read.
std::string ScreenTwinText();
// Writes `text` as the twin of `picture` (same name, ".txt"); false when it cannot.
bool WriteScreenTwin(const std::filesystem::path& picture, const std::string& text);
// The same for a screenshot taken by the host (a script's): takes the paint lock itself.
void WriteScreenTwinNow(const std::filesystem::path& picture);

// The text of the window in front of the map view (see screen-NNN.window.txt above); empty
// while nothing covers the view. Reads the window tree only, so any thread may call it.
std::string FrontWindowTwinText();
// Writes `text` beside `picture` as its ".window.txt", nothing when `text` is empty; false
// when it cannot.
bool WriteFrontWindowTwin(const std::filesystem::path& picture, const std::string& text);

// The map's arrival-height labels of the last frame (see screen-NNN.map.txt above); empty
// while windows in front hide the whole map or no map screen is shown. Call with the paint
// lock held.
std::string MapArrivalsTwinText();
// Writes `text` beside `picture` as its ".map.txt", nothing when `text` is empty; false when
// it cannot.
bool WriteMapArrivalsTwin(const std::filesystem::path& picture, const std::string& text);

// Starts sounds.txt in `folder` (emptied) and appends every sound played from now on;
// seconds count from `start`. StopSoundLog ends it.
void StartSoundLog(const std::filesystem::path& folder, std::chrono::steady_clock::time_point start);
void StopSoundLog();
