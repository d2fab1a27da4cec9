// The text twins of a headless run, for tests and tools that check what the pilot sees and
// hears without reading pixels:
//   screen-NNN.txt beside every screenshot screen-NNN.png: one line per info box the
//     screen shows, "title | line | line ...", the box's texts as drawn, row by row from
//     the top (the texts of a row from the left, separated by a blank); boxes in the
//     order they are painted. No line at all while a window covers the map view.
//   NAME.window.txt beside a picture NAME.png that a script took while a window (a dialog
//     or message box) stood in front of the map: the window's title and what each of its
//     visible controls shows (its text; for a list box the selected entry), one line per
//     line of text, in the order the window holds its controls.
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
// The same for a screenshot taken by the host (a script's): takes the paint lock itself,
// and writes the window twin too. On the user-interface thread, which owns the windows.
void WriteScreenTwinNow(const std::filesystem::path& picture);
// The window twin's text: empty while the map view is in front. User-interface thread only.
std::string FrontWindowTwinText();

// Starts sounds.txt in `folder` (emptied) and appends every sound played from now on;
// seconds count from `start`. StopSoundLog ends it.
void StartSoundLog(const std::filesystem::path& folder, std::chrono::steady_clock::time_point start);
void StopSoundLog();
