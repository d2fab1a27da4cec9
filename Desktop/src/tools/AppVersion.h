// The version of the running program: its build is the last four characters of its file
// version ("1.0.0.0417" gives "0417").
#pragma once

#include <string>

class CAppVersion {
 public:
  static std::string GetFileVersion();
  static std::string GetBuild();
};
