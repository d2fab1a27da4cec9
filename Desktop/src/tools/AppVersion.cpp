#include "Desktop/src/tools/AppVersion.h"

#ifndef SORVANE_FILE_VERSION
#define SORVANE_FILE_VERSION "1.0.0.0001"
#endif

std::string CAppVersion::GetFileVersion() { return SORVANE_FILE_VERSION; }

std::string CAppVersion::GetBuild() {
  std::string v = GetFileVersion();
  return v.size() <= 4 ? v : v.substr(v.size() - 4);
}
