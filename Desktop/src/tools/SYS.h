// System tools of the desktop components: file and folder tests, folder creation, free
// disk space, the system error box, byte-order helpers and counted texts. Paths are program
// paths of the desktop namespace, single-byte (Windows-1252).
#pragma once

#include <cstdint>
#include <string>

#include "base/wintypes.h"

class CFile;

// Whether the path names an existing entry of any kind.
bool FileExists(const std::string& path);
// Whether it exists and is a folder.
bool IsDirectory(const std::string& path);
// Creates each folder of `relative` below `base` in turn (a leading and a trailing
// backslash of `relative` are ignored); an existing folder counts as created. 1 when the
// last folder exists at the end; 0 at once for an empty relative path or an intermediate
// folder that can neither be created nor found.
int CreateDirectories(const std::string& base, const std::string& relative);
// Free space in KB of the drive that holds the path: "C" and "C:" ask for the root "C:\",
// anything longer is asked as it stands. 0 when it cannot be told.
unsigned long GetDiskFreeKB(const std::string& driveOrPath);
// The system's text for the code in an information box, logged first at error level.
void ShowSystemError(DWORD code);
// The coordinate range of the graphics system (the full 32-bit range here).
int GetMaxCoord();
int GetMinCoord();

uint16_t SwapBytes16(uint16_t value);
uint32_t SwapWords32(uint32_t value);

// A text stored as a 32-bit character count (little-endian), the characters and a zero byte.
// ReadCountedText throws CFileException when the file ends early.
void ReadCountedText(CFile& file, std::string& text);
void WriteCountedText(CFile& file, const std::string& text);
