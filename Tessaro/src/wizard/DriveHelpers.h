// The PC's drives by kind (GetDriveType): removable drives offered as data targets, fixed
// drives searched for an existing installation. Drive roots are a letter, a colon and a
// backslash ("e:\").
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"
#include "kernel/desktop_folder.h"  // the drive kinds (DRIVE_REMOVABLE, ...)

// The lower-case root of the first drive, a to z, of the kind; empty when there is none.
std::string FirstDriveOfType(UINT driveType);
// The root of the next drive of the kind after the given root's letter (in any case), up
// to z; empty when there is none.
std::string NextDriveOfType(const std::string& root, UINT driveType);
// Appends the upper-case roots of all fixed drives, A to Z.
void ListFixedDrives(std::vector<std::string>& roots);
// The lower-case root of the first fixed drive from the start letter (in any case) up to
// z; empty when there is none.
std::string FirstFixedDrive(char startLetter);
bool IsCdRomDrive(char letter);
