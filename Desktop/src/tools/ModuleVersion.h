// Version information of a module (the running program or a library): its version block's
// fixed information, its first translation and its named texts.
#pragma once

#include <string>
#include <vector>

#include "ui/version_info.h"

class CModuleVersion {
 public:
  CModuleVersion() = default;
  virtual ~CModuleVersion();
  CModuleVersion(const CModuleVersion&) = delete;
  CModuleVersion& operator=(const CModuleVersion&) = delete;

  // Reads the module's version block: a module already loaded is used as it is, another is
  // loaded (and freed again at destruction); null or the program's own name reads the
  // running program's block. True when the fixed information carries its signature.
  bool Load(LPCTSTR moduleName);
  // The text "\StringFileInfo\<language><code page>\<key>" of the first translation; empty
  // when the block has none.
  std::string GetValue(const char* key) const;

  const VS_FIXEDFILEINFO& FixedInfo() const { return fixed_; }
  WORD Language() const { return language_; }
  WORD CodePage() const { return codePage_; }

 protected:
  HMODULE module_ = nullptr;
  bool loadedHere_ = false;  // the module was loaded by Load and is freed with this object
  std::vector<BYTE> block_;
  VS_FIXEDFILEINFO fixed_{};
  WORD language_ = 0;
  WORD codePage_ = 1252;
};

// What a library's "DllGetVersion" fills.
struct DLLVERSIONINFO {
  DWORD cbSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformID;
};
static_assert(sizeof(DLLVERSIONINFO) == 20, "the record the libraries expect");

// Loads the library and asks its "DllGetVersion" (record cleared, size 20); true when that
// call answers success (0).
bool GetDllVersion(const char* libraryName, DLLVERSIONINFO& info);
