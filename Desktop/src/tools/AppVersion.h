// The version of the running program, from its own version block: its build is the last
// four characters of its "FileVersion" ("1.0.0.0417" gives "0417").
#pragma once

#include <string>

#include "Desktop/src/tools/ModuleVersion.h"

class CAppVersion : public CModuleVersion {
 public:
  CAppVersion();
  // Loads the running program's block.
  bool Load() { return CModuleVersion::Load(path_.empty() ? nullptr : path_.c_str()); }
  const std::wstring& Path() const { return path_; }

  // The running program's "FileVersion"; a program that carries no version block has the
  // version this library was built with.
  static std::string GetFileVersion();
  static std::string GetBuild();

 private:
  std::wstring path_;  // the running program's file
};
