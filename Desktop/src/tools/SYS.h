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
// What GetOSVersionInfo tells about the system. Ids: 0 "NT" (4 or lower), 1 "Win 2000",
// 2 "Win XP", 3 "Win 95", 4 "Win 98", 5 "Win ME", 6 "Win 32", 7 "Win Vista". Editions: 0
// "SR2" (Win 95), 1 "SE" (Win 98), and on NT systems the product type: 2 "Workstation",
// 3 "Server", 4 "Advanced Server".
struct OSVersionRecord {
  int id = -1;
  std::string name;
  int edition = -1;
  std::string editionText;
  unsigned major = 0;
  unsigned minor = 0;
  unsigned build = 0;
  std::string servicePack;
};
// Fills the record from the system's version; a system the list above does not name keeps
// the id and name the caller put there. False when the version cannot be read.
bool GetOSVersionInfo(OSVersionRecord& record);
// The coordinate range of the graphics system: 32-bit on the NT family (ids 0, 1, 2, 7 and
// systems of no known id), 16-bit on the others.
int GetMaxCoord();
int GetMinCoord();
// The volume label of the drive the text starts with ("C:\Temp" asks C:\), at most 40
// characters; empty when the drive has none or cannot be asked.
std::string GetVolumeName(const std::string& path);

uint16_t SwapBytes16(uint16_t value);
uint32_t SwapWords32(uint32_t value);

// A text stored as a 32-bit character count (little-endian), the characters and a zero byte.
// ReadCountedText throws CFileException when the file ends early.
void ReadCountedText(CFile& file, std::string& text);
void WriteCountedText(CFile& file, const std::string& text);
