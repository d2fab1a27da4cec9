#include "kernel/dynamic_library.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "base/last_error.h"
#include "kernel/desktop_folder.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "kernel/wide_text.h"

namespace platform {
namespace {

// The built-in system library: UnregisterFunc1 releases a hardware key that the
// handheld's shell holds; no shell holds keys here, so there is nothing to release.
BOOL BuiltInUnregisterFunc1(UINT, UINT) { return TRUE; }

struct BuiltInExport {
  const char* name;
  FARPROC address;
};
const BuiltInExport kCoreExports[] = {
    {"UnregisterFunc1", reinterpret_cast<FARPROC>(&BuiltInUnregisterFunc1)},
};
constexpr wchar_t kCoreName[] = L"coredll.dll";
// Its handle is the address of this object, which no host library can share.
const char kCoreModule = 0;

HMODULE CoreHandle() { return reinterpret_cast<HMODULE>(const_cast<char*>(&kCoreModule)); }

// The desktop's remote API library: its functions are linked into the programs
// (rapi/rapi.h), so loading it only tells whether the desktop has the handheld link
// software ("rapi=absent" in drives.conf says it has not). It exports nothing to look up.
constexpr wchar_t kRemoteApiName[] = L"rapi.dll";
const char kRemoteApiModule = 0;

HMODULE RemoteApiHandle() { return reinterpret_cast<HMODULE>(const_cast<char*>(&kRemoteApiModule)); }

bool RemoteApiPresent() { return ProcessNamespace() == PathNamespace::Desktop && DesktopHasRemoteApi(); }

struct Library {
  std::filesystem::path host;
  int references = 0;
};

struct LibraryTable {
  std::mutex lock;
  std::map<void*, Library> loaded;  // keyed by the host loader's handle
  std::filesystem::path plugInFolder;
};

LibraryTable& Table() {
  static LibraryTable* table = new LibraryTable;  // outlives every static destructor
  return *table;
}

thread_local std::string tLastError;

HMODULE ProgramHandle() {
  static void* self = dlopen(nullptr, RTLD_NOW);
  return static_cast<HMODULE>(self);
}

std::filesystem::path ProgramHostPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

bool HasFolder(std::wstring_view name) {
  return name.find_first_of(L"\\/:") != std::wstring_view::npos;
}

// The file in `folder` whose name matches `name`, exactly or else ignoring case.
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder,
                                                  const std::wstring& name) {
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::path exact = folder / WideToUtf8(name);
  if (std::filesystem::is_regular_file(exact, ec)) return exact;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualNoCase(Utf8ToWide(it->path().filename().string()), name) &&
        it->is_regular_file(ec)) {
      return it->path();
    }
  }
  return std::nullopt;
}

void NotFound(std::string text) {
  tLastError = std::move(text);
  SetLastError(ERROR_MOD_NOT_FOUND);
}

// `host` below `folder` as `prefix` + the relative part with backslashes, if it lies there.
std::optional<std::wstring> Below(const std::filesystem::path& host, const std::filesystem::path& folder,
                                  const std::wstring& prefix) {
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::path rel = std::filesystem::relative(host, folder, ec);
  if (ec || rel.empty() || *rel.begin() == "..") return std::nullopt;
  std::wstring text = prefix + Utf8ToWide(rel.string());
  for (wchar_t& c : text) {
    if (c == L'/') c = L'\\';
  }
  return text;
}

// The name a program knows a host file by: its device path ("\qv_Prog\x") or drive path
// ("C:\x\y") when the file lies inside the namespace's folders, else the host path.
std::wstring ProgramFormOf(const std::filesystem::path& host) {
  if (ProcessNamespace() == PathNamespace::Pocket) {
    if (auto text = Below(host, DeviceRoot(), L"\\")) return *text;
  } else {
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
      std::optional<std::filesystem::path> drive = DriveFolder(letter);
      if (!drive) continue;
      if (auto text = Below(host, *drive, std::wstring(1, letter) + L":\\")) return *text;
    }
  }
  return Utf8ToWide(host.string());
}

std::wstring FileNameOf(std::wstring_view path) {
  size_t slash = path.find_last_of(L"\\/:");
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void SetPlugInFolder(const std::filesystem::path& hostFolder) {
  LibraryTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.plugInFolder = hostFolder;
}

std::string LastLibraryErrorText() { return tLastError; }

}  // namespace platform

HMODULE LoadLibrary(LPCTSTR fileName) {
  using namespace platform;
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::wstring name(fileName);
  if (EqualNoCase(FileNameOf(name), kCoreName)) {
    tLastError.clear();
    return CoreHandle();
  }
  if (EqualNoCase(FileNameOf(name), kRemoteApiName)) {
    if (!RemoteApiPresent()) {
      NotFound("the desktop has no handheld link software (rapi.dll)");
      return nullptr;
    }
    tLastError.clear();
    return RemoteApiHandle();
  }
  std::optional<std::filesystem::path> host;
  if (HasFolder(name)) {
    host = ToHostPath(name);
    if (!host) {
      tLastError = "path refused: " + WideToUtf8(name);
      return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*host, ec)) {
      NotFound("no such library: " + host->string());
      return nullptr;
    }
  } else {
    std::filesystem::path plugIns;
    {
      std::lock_guard<std::mutex> guard(Table().lock);
      plugIns = Table().plugInFolder;
    }
    host = FindInFolder(ProgramHostPath().parent_path(), name);
    if (!host) host = FindInFolder(plugIns, name);
    if (!host) {
      NotFound("library " + WideToUtf8(name) + " is neither next to the program nor in the plug-in folder");
      return nullptr;
    }
  }
  void* handle = dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    NotFound(why ? why : "cannot load " + host->string());
    return nullptr;
  }
  LibraryTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  Library& lib = t.loaded[handle];
  if (lib.references++ == 0) lib.host = *host;
  tLastError.clear();
  return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  using namespace platform;
  if (reinterpret_cast<uintptr_t>(procName) < 0x10000) {
    tLastError = "lookup by ordinal is not supported";
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (module == CoreHandle()) {
    for (const BuiltInExport& e : kCoreExports) {
      if (std::strcmp(e.name, procName) == 0) {
        tLastError.clear();
        return e.address;
      }
    }
    tLastError = std::string("coredll.dll has no entry ") + procName;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (module == RemoteApiHandle()) {
    tLastError = std::string("rapi.dll has no entry ") + procName;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (module != ProgramHandle()) {
    LibraryTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (!module || !t.loaded.count(module)) {
      tLastError = "not a loaded library";
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  }
  dlerror();
  void* symbol = dlsym(module, procName);
  if (!symbol) {
    const char* why = dlerror();
    tLastError = why ? why : std::string("no entry ") + procName;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  tLastError.clear();
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  using namespace platform;
  if (module && (module == CoreHandle() || module == RemoteApiHandle() || module == ProgramHandle())) return TRUE;
  LibraryTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = module ? t.loaded.find(module) : t.loaded.end();
  if (it == t.loaded.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--it->second.references == 0) t.loaded.erase(it);
  dlclose(module);
  return TRUE;
}

HMODULE GetModuleHandle(LPCTSTR moduleName) {
  using namespace platform;
  if (!moduleName) return ProgramHandle();
  std::wstring wanted = FileNameOf(moduleName);
  if (EqualNoCase(wanted, kCoreName)) return CoreHandle();
  if (EqualNoCase(wanted, kRemoteApiName) && RemoteApiPresent()) return RemoteApiHandle();
  LibraryTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  for (const auto& [handle, lib] : t.loaded) {
    if (EqualNoCase(Utf8ToWide(lib.host.filename().string()), wanted)) {
      return static_cast<HMODULE>(handle);
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileName(HMODULE module, LPTSTR fileName, DWORD size) {
  using namespace platform;
  std::filesystem::path host;
  std::wstring text;
  if (!module || module == ProgramHandle()) {
    host = ProgramHostPath();
  } else if (module == CoreHandle()) {
    text = kCoreName;
  } else if (module == RemoteApiHandle()) {
    text = kRemoteApiName;
  } else {
    LibraryTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.loaded.find(module);
    if (it == t.loaded.end()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    host = it->second.host;
  }
  if (text.empty()) text = ProgramFormOf(host);
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (text.size() >= size) {
    std::wmemcpy(fileName, text.data(), size - 1);
    fileName[size - 1] = L'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::wmemcpy(fileName, text.data(), text.size());
  fileName[text.size()] = L'\0';
  return static_cast<DWORD>(text.size());
}
