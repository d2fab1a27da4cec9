// What the device says about itself: the OEM information (its model text) and the
// operating-system version record.
#pragma once

#include "base/wintypes.h"

#define SPI_GETOEMINFO 258
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_PLATFORM_WIN32_CE 3

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  TCHAR szCSDVersion[128];
};
typedef OSVERSIONINFO* LPOSVERSIONINFO;
// The record's size on the device, with 16-bit characters. Callers may give this or
// sizeof(OSVERSIONINFO) as the size field.
inline constexpr DWORD kNativeOsVersionInfoSize = 276;

// SPI_GETOEMINFO copies the device model (platform::DeviceModel) into `buffer`, whose size
// `param` is in bytes, cut to what fits and always terminated; FALSE with
// ERROR_INVALID_PARAMETER for a null buffer, a buffer without room for one character or
// another action.
BOOL SystemParametersInfo(UINT action, UINT param, PVOID buffer, UINT winIni);
// Fills the version record. The pocket: 4.20, build 1081, VER_PLATFORM_WIN32_CE, no
// service-pack text. The desktop namespace: 5.1, build 2600, VER_PLATFORM_WIN32_NT,
// "Service Pack 3". FALSE with ERROR_INVALID_PARAMETER for a null record or an unknown size field.
BOOL GetVersionEx(LPOSVERSIONINFO info);
