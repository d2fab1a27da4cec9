#include "Desktop/src/tools/ModuleVersion.h"

#include <cstring>

#include "base/codepage.h"
#include "kernel/dynamic_library.h"

CModuleVersion::~CModuleVersion() {
  if (loadedHere_ && module_) FreeLibrary(module_);
}

bool CModuleVersion::Load(LPCTSTR moduleName) {
  block_.clear();
  fixed_ = {};
  language_ = 0;
  codePage_ = 1252;
  wchar_t file[MAX_PATH] = {};
  // The running program is no library to load: its block is its own resource.
  if (moduleName && *moduleName && !platform::ui::IsRunningProgram(moduleName)) {
    if (!module_) {
      module_ = GetModuleHandle(moduleName);
      if (!module_) {
        module_ = LoadLibrary(moduleName);
        loadedHere_ = module_ != nullptr;
      }
    }
    std::wcsncpy(file, moduleName, MAX_PATH - 1);
  }
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(file[0] ? file : nullptr, &handle);
  if (size == 0) return false;
  block_.resize(size);
  if (!GetFileVersionInfo(file[0] ? file : nullptr, handle, size, block_.data())) {
    block_.clear();
    return false;
  }
  LPVOID value = nullptr;
  UINT length = 0;
  if (VerQueryValue(block_.data(), L"\\", &value, &length) && length >= sizeof fixed_)
    std::memcpy(&fixed_, value, sizeof fixed_);
  if (VerQueryValue(block_.data(), L"\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
    const auto* pair = static_cast<const WORD*>(value);
    language_ = pair[0];
    codePage_ = pair[1] ? pair[1] : 1252;
  }
  return fixed_.dwSignature == VS_FFI_SIGNATURE;
}

std::string CModuleVersion::GetValue(const char* key) const {
  if (block_.empty() || !key) return "";
  wchar_t query[160];
  std::swprintf(query, 160, L"\\StringFileInfo\\%04x%04x\\%ls", language_, codePage_,
                platform::AnsiToWide(key).c_str());
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValue(block_.data(), query, &value, &length) || length == 0) return "";
  return platform::WideToAnsi(static_cast<const wchar_t*>(value));
}

bool GetDllVersion(const char* libraryName, DLLVERSIONINFO& info) {
  HMODULE library = LoadLibrary(platform::AnsiToWide(libraryName ? libraryName : "").c_str());
  if (!library) return false;
  using DllGetVersionProc = long (*)(DLLVERSIONINFO*);
  auto entry = reinterpret_cast<DllGetVersionProc>(GetProcAddress(library, "DllGetVersion"));
  bool ok = false;
  if (entry) {
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    ok = entry(&info) == 0;
  }
  FreeLibrary(library);
  return ok;
}
