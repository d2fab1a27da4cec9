// The desktop namespace: drive letters and special folders mapped to host folders, and the
// process's current folder. Configured from "drives.conf" in a desktop folder (the file's
// format is documented above its reader in desktop_folder.cpp) or by tests directly.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/wintypes.h"

namespace platform {

// The user's folders, then the ones shared by all users ("Common ..."), then the running
// program's folder.
enum class SpecialFolder {
  ProgramFiles, Windows, System, Temp, Desktop, Favorites, Personal, StartMenu, Programs,
  CommonDesktop, CommonStartMenu, CommonPrograms, Program
};

// Chooses the desktop folder (which also holds the desktop registry file) and reads its
// drives.conf. FALSE with ERROR_PATH_NOT_FOUND when the folder does not exist. Resets the
// current folder to the program folder.
BOOL SetDesktopRoot(const std::filesystem::path& root);
const std::filesystem::path& DesktopRoot();

// Host folder behind a drive letter ('C' or 'c'); empty path removes the drive.
void SetDriveFolder(wchar_t letter, const std::filesystem::path& hostFolder);
std::optional<std::filesystem::path> DriveFolder(wchar_t letter);

// The kind of a drive as GetDriveType reports it. A mapped drive without one is fixed; a
// drive may have a kind without a folder (a card reader or a CD drive without a medium).
// nullopt removes the drive's kind.
void SetDriveKind(wchar_t letter, std::optional<UINT> driveType);
// The drive's volume label ("label.<letter>" in drives.conf); an empty label removes it.
void SetDriveLabel(wchar_t letter, const std::wstring& label);

// Special folders are desktop paths ("C:\Windows"); SpecialFolderPath gives them with a
// trailing backslash.
void SetSpecialFolder(SpecialFolder folder, const std::wstring& desktopPath);
std::wstring SpecialFolderPath(SpecialFolder folder);

// Whether the desktop has the handheld link software, the remote API library "rapi.dll"
// ("rapi=absent" in drives.conf: it has not; the default is that it has).
bool DesktopHasRemoteApi();
void SetDesktopRemoteApi(bool present);

// The desktop host application's profile (INI) file, as a desktop path.
void SetProfileFile(const std::wstring& desktopPath);
std::wstring ProfileFile();

// The current folder as a desktop path without trailing backslash ("C:\Program Files\x").
std::wstring DesktopCurrentDirectory();

}  // namespace platform

// Drive kinds (GetDriveType).
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// The kind of the drive whose root is given ("E:\" or "E:"; null: the current folder's
// drive). DRIVE_NO_ROOT_DIR for a letter that is no drive, for anything but a drive root
// and in the pocket namespace, which has no drive letters.
UINT GetDriveType(LPCTSTR rootPathName);

// The volume of a drive root ("C:\\"): its label (empty when it has none), a serial
// number made from the letter, 255 as the longest name and "NTFS"; any output may be
// NULL. FALSE with ERROR_PATH_NOT_FOUND for no drive (and in the pocket namespace),
// ERROR_NOT_READY for a drive without a medium, ERROR_BAD_LENGTH for a buffer too small.
BOOL GetVolumeInformation(LPCTSTR rootPathName, LPTSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                          LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPTSTR fileSystemName,
                          DWORD fileSystemNameSize);

// Desktop current folder (the pocket has none: its relative paths start at the root).
BOOL SetCurrentDirectory(LPCTSTR path);
DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer);
