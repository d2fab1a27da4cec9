#include "kernel/system_info.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/last_error.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"

BOOL SystemParametersInfo(UINT action, UINT param, PVOID buffer, UINT) {
  const size_t room = param / sizeof(TCHAR);  // characters, with the terminator
  if (action != SPI_GETOEMINFO || !buffer || room == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::wstring model = platform::DeviceModel();
  const size_t n = std::min(model.size(), room - 1);
  auto* out = static_cast<TCHAR*>(buffer);
  std::copy_n(model.c_str(), n, out);
  out[n] = 0;
  return TRUE;
}

BOOL GetVersionEx(LPOSVERSIONINFO info) {
  if (!info ||
      (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO) && info->dwOSVersionInfoSize != kNativeOsVersionInfoSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  if (platform::ProcessNamespace() == platform::PathNamespace::Desktop) {
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 2600;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::wcsncpy(info->szCSDVersion, L"Service Pack 3", 127);
    return TRUE;
  }
  info->dwMajorVersion = 4;
  info->dwMinorVersion = 20;
  info->dwBuildNumber = 1081;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  return TRUE;
}
