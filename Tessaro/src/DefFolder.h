// The suite's home folder on the PC and the folders below it, for the installer's own use
// (the install document's placeholders do not go through these). Paths are program paths of
// the desktop namespace and end with a backslash.
#pragma once

#include <string>

// Makes an existing folder the suite folder; anything else is ignored.
void SetSuiteFolder(const std::string& folder);
// The suite folder; when none was set, "Sorvane\" in the user's documents folder, created
// when missing.
std::string GetSuiteFolder();
// Forgets the folder set or chosen (for a new run and for tests).
void ResetSuiteFolder();

// Suite folder + "map\", "sound\", "notam\", "qv_Prog\", "qv_Data\", each created (one
// level) when missing; the DEM folder "map\dem\" with every missing level.
std::string GetMapFolder();
std::string GetSoundFolder();
std::string GetNotamFolder();
std::string GetProgFolder();
std::string GetDataFolder();
std::string GetDemFolder();

// The suite's folders on the device.
std::string GetDeviceDataFolderName();
std::string GetDeviceProgFolderName();

// The file's path with ".ini" in place of its extension; for an empty text the running
// program's.
std::string GetIniPath(const std::string& file = std::string());

// The first placeholder of the suite's list found in the path, every occurrence replaced.
std::string ExpandSuitePlaceholders(const std::string& path);
