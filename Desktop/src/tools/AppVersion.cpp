#include "Desktop/src/tools/AppVersion.h"

#include "kernel/dynamic_library.h"

#ifndef SORVANE_FILE_VERSION
#define SORVANE_FILE_VERSION "1.0.0.0001"
#endif

CAppVersion::CAppVersion() {
  wchar_t file[MAX_PATH] = {};
  GetModuleFileName(nullptr, file, MAX_PATH);
  path_ = file;
}

std::string CAppVersion::GetFileVersion() {
  CAppVersion version;
  if (version.Load()) {
    std::string text = version.GetValue("FileVersion");
    if (!text.empty()) return text;
  }
  return SORVANE_FILE_VERSION;
}

std::string CAppVersion::GetBuild() {
  std::string v = GetFileVersion();
  return v.size() <= 4 ? v : v.substr(v.size() - 4);
}
