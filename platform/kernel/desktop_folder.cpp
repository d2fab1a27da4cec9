#include "kernel/desktop_folder.h"

#include <cstdio>
#include <cwchar>
#include <map>
#include <mutex>
#include <system_error>

#include "base/last_error.h"
#include "base/locale_info.h"
#include "kernel/config_file.h"
#include "kernel/free_space.h"
#include "kernel/path_namespace.h"
#include "kernel/wide_text.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// drives.conf, in the desktop folder: one "key=value" per line, '#' starts a comment.
//
// | key                          | value                                                 |
// |------------------------------|-------------------------------------------------------|
// | a drive letter "C" .. "Z"    | host folder of that drive (absolute, or relative to   |
// |                              | the desktop folder)                                   |
// | "Program Files", "Windows",  | the special folder as a desktop path ("C:\Windows")   |
// | "System", "Temp", "Desktop", |                                                       |
// | "Favorites", "Personal",     |                                                       |
// | "Start Menu", "Programs",    | ("Program": the running program's folder, the first  |
// | "Common Desktop", "Common    | current folder; "Programs" the start menu's program   |
// | Start Menu", "Common         | folder; "Common ...": the folders of all users)       |
// | Programs", "Program"         |                                                       |
// | "profile"                    | desktop path of the host application's INI file       |
// | "locale"                     | the desktop's language, user's and system's, as a     |
// |                              | locale id ("0x0407" German, "0x040C" French); the     |
// |                              | default is English (0x0409)                           |
// | "type.<letter>" ("type.E")   | the drive's kind for GetDriveType: "removable",       |
// |                              | "fixed", "remote", "cdrom" or "ramdisk"; without it a |
// |                              | mapped drive is fixed. A kind without a folder is a   |
// |                              | drive without a medium (an empty card reader)         |
// | "free.<letter>" ("free.E")   | reported free bytes of the drive (replaces the host's |
// |                              | figure)                                               |
// | "label.<letter>" ("label.C") | the drive's volume label (GetVolumeInformation); none |
// |                              | when not given                                        |
// | "rapi"                       | "absent": the desktop has no handheld link software,  |
// |                              | so "rapi.dll" does not load; "installed" (the default)|
//
// Without the file (or a key) drive C: is the subfolder "C" of the desktop folder and
// the special folders take the defaults below.
constexpr const char* kConfigName = "drives.conf";

struct SpecialDefault {
  SpecialFolder folder;
  const wchar_t* key;
  const wchar_t* path;
};
constexpr SpecialDefault kSpecials[] = {
    {SpecialFolder::ProgramFiles, L"Program Files", L"C:\\Program Files"},
    {SpecialFolder::Windows, L"Windows", L"C:\\Windows"},
    {SpecialFolder::System, L"System", L"C:\\Windows\\System32"},
    {SpecialFolder::Temp, L"Temp", L"C:\\Temp"},
    {SpecialFolder::Desktop, L"Desktop", L"C:\\Users\\Pilot\\Desktop"},
    {SpecialFolder::Favorites, L"Favorites", L"C:\\Users\\Pilot\\Favorites"},
    {SpecialFolder::Personal, L"Personal", L"C:\\Users\\Pilot\\Documents"},
    {SpecialFolder::StartMenu, L"Start Menu", L"C:\\Users\\Pilot\\Start Menu"},
    {SpecialFolder::Programs, L"Programs", L"C:\\Users\\Pilot\\Start Menu\\Programs"},
    {SpecialFolder::CommonDesktop, L"Common Desktop", L"C:\\Users\\All Users\\Desktop"},
    {SpecialFolder::CommonStartMenu, L"Common Start Menu", L"C:\\Users\\All Users\\Start Menu"},
    {SpecialFolder::CommonPrograms, L"Common Programs", L"C:\\Users\\All Users\\Start Menu\\Programs"},
    {SpecialFolder::Program, L"Program", L"C:\\Program Files\\Sorvane"},
};
constexpr const wchar_t* kDefaultProfile = L"C:\\Windows\\Sorvane.ini";

struct DriveKindName {
  const wchar_t* name;
  UINT driveType;
};
constexpr DriveKindName kDriveKinds[] = {
    {L"removable", DRIVE_REMOVABLE}, {L"fixed", DRIVE_FIXED},     {L"remote", DRIVE_REMOTE},
    {L"cdrom", DRIVE_CDROM},         {L"ramdisk", DRIVE_RAMDISK},
};

bool IsDriveLetter(wchar_t c) { return FoldCase(c) >= L'A' && FoldCase(c) <= L'Z'; }

struct DesktopState {
  std::mutex lock;
  fs::path root;
  std::map<wchar_t, fs::path> drives;
  std::map<wchar_t, UINT> driveTypes;
  std::map<wchar_t, std::wstring> labels;
  std::map<SpecialFolder, std::wstring> specials;
  std::wstring profile = kDefaultProfile;
  std::wstring cwd;
  bool remoteApi = true;
};

DesktopState& State() {
  static DesktopState* state = new DesktopState;
  return *state;
}

std::wstring WithoutTrailingSlash(std::wstring p) {
  while (p.size() > 3 && (p.back() == L'\\' || p.back() == L'/')) p.pop_back();
  return p;
}

}  // namespace

BOOL SetDesktopRoot(const fs::path& root) {
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec)) {
    std::fprintf(stderr, "desktop folder %s does not exist\n", root.c_str());
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  fs::path absolute = fs::canonical(root, ec);
  auto settings = ReadConfigFile(absolute / kConfigName);
  ClearFreeSpaceOverrides(PathNamespace::Desktop);
  {
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.root = absolute;
    s.drives.clear();
    s.driveTypes.clear();
    s.labels.clear();
    s.specials.clear();
    for (const auto& sp : kSpecials) s.specials[sp.folder] = sp.path;
    s.profile = kDefaultProfile;
    s.remoteApi = true;
    s.drives[L'C'] = absolute / "C";
    for (const auto& [key, value] : settings) {
      if (key.size() == 1 && IsDriveLetter(key[0])) {
        fs::path host = WideToUtf8(value);
        s.drives[FoldCase(key[0])] = host.is_absolute() ? host : absolute / host;
        continue;
      }
      if (key.size() == 6 && EqualNoCase(key.substr(0, 5), L"type.") && IsDriveLetter(key[5])) {
        bool known = false;
        for (const auto& kind : kDriveKinds) {
          if (EqualNoCase(value, kind.name)) {
            s.driveTypes[FoldCase(key[5])] = kind.driveType;
            known = true;
          }
        }
        if (!known)
          std::fprintf(stderr, "%s: drive kind \"%s\" ignored\n", kConfigName, WideToUtf8(value).c_str());
        continue;
      }
      if (key.size() == 6 && EqualNoCase(key.substr(0, 5), L"free.") && IsDriveLetter(key[5])) {
        wchar_t* end = nullptr;
        const unsigned long long bytes = std::wcstoull(value.c_str(), &end, 10);
        if (value.empty() || *end != L'\0')
          std::fprintf(stderr, "%s: free space \"%s\" is not a number\n", kConfigName, WideToUtf8(value).c_str());
        else
          SetFreeSpaceOverride(PathNamespace::Desktop, std::wstring(1, key[5]) + L":\\", bytes);
        continue;
      }
      if (key.size() == 7 && EqualNoCase(key.substr(0, 6), L"label.") && IsDriveLetter(key[6])) {
        s.labels[FoldCase(key[6])] = value;
        continue;
      }
      if (EqualNoCase(key, L"profile")) {
        s.profile = value;
        continue;
      }
      if (EqualNoCase(key, L"rapi")) {
        if (EqualNoCase(value, L"absent") || EqualNoCase(value, L"installed"))
          s.remoteApi = EqualNoCase(value, L"installed");
        else
          std::fprintf(stderr, "%s: rapi \"%s\" ignored (absent or installed)\n", kConfigName,
                       WideToUtf8(value).c_str());
        continue;
      }
      if (EqualNoCase(key, L"locale")) {
        const LCID locale = static_cast<LCID>(std::wcstoul(value.c_str(), nullptr, 0));
        if (!SetSystemLocale(locale) || !SetUserLocale(locale))
          std::fprintf(stderr, "%s: unknown locale \"%s\" ignored\n", kConfigName, WideToUtf8(value).c_str());
        continue;
      }
      bool known = false;
      for (const auto& sp : kSpecials) {
        if (EqualNoCase(key, sp.key)) {
          s.specials[sp.folder] = WithoutTrailingSlash(value);
          known = true;
        }
      }
      if (!known) std::fprintf(stderr, "%s: unknown key \"%s\" ignored\n", kConfigName, WideToUtf8(key).c_str());
    }
    s.cwd = s.specials[SpecialFolder::Program];
  }
  // A fresh desktop folder works at once: the special folders exist on their drives.
  for (const auto& sp : kSpecials) {
    auto host = ToHostPathIn(PathNamespace::Desktop, SpecialFolderPath(sp.folder));
    if (host) fs::create_directories(*host, ec);
  }
  return TRUE;
}

const fs::path& DesktopRoot() { return State().root; }

bool DesktopHasRemoteApi() {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.remoteApi;
}

void SetDesktopRemoteApi(bool present) {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.remoteApi = present;
}

void SetDriveFolder(wchar_t letter, const fs::path& hostFolder) {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (hostFolder.empty())
    s.drives.erase(FoldCase(letter));
  else
    s.drives[FoldCase(letter)] = hostFolder;
}

std::optional<fs::path> DriveFolder(wchar_t letter) {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.drives.find(FoldCase(letter));
  if (it == s.drives.end()) return std::nullopt;
  return it->second;
}

void SetDriveKind(wchar_t letter, std::optional<UINT> driveType) {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (driveType)
    s.driveTypes[FoldCase(letter)] = *driveType;
  else
    s.driveTypes.erase(FoldCase(letter));
}

void SetDriveLabel(wchar_t letter, const std::wstring& label) {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (label.empty())
    s.labels.erase(FoldCase(letter));
  else
    s.labels[FoldCase(letter)] = label;
}

void SetSpecialFolder(SpecialFolder folder, const std::wstring& desktopPath) {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.specials[folder] = WithoutTrailingSlash(desktopPath);
}

std::wstring SpecialFolderPath(SpecialFolder folder) {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.specials.find(folder);
  std::wstring path;
  if (it != s.specials.end()) {
    path = it->second;
  } else {
    for (const auto& sp : kSpecials)
      if (sp.folder == folder) path = sp.path;
  }
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path;
}

void SetProfileFile(const std::wstring& desktopPath) {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.profile = desktopPath;
}

std::wstring ProfileFile() {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.profile;
}

std::wstring DesktopCurrentDirectory() {
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.cwd.empty()) {
    for (const auto& sp : kSpecials)
      if (sp.folder == SpecialFolder::Program) return sp.path;
  }
  return s.cwd;
}

}  // namespace platform

UINT GetDriveType(LPCTSTR rootPathName) {
  using namespace platform;
  if (ProcessNamespace() != PathNamespace::Desktop) return DRIVE_NO_ROOT_DIR;
  const std::wstring root = rootPathName ? std::wstring(rootPathName) : DesktopCurrentDirectory().substr(0, 3);
  const bool isRoot = (root.size() == 2 || (root.size() == 3 && (root[2] == L'\\' || root[2] == L'/'))) &&
                      IsDriveLetter(root[0]) && root[1] == L':';
  if (!isRoot) return DRIVE_NO_ROOT_DIR;
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  const wchar_t letter = FoldCase(root[0]);
  if (auto it = s.driveTypes.find(letter); it != s.driveTypes.end()) return it->second;
  return s.drives.count(letter) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

BOOL GetVolumeInformation(LPCTSTR rootPathName, LPTSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                          LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPTSTR fileSystemName,
                          DWORD fileSystemNameSize) {
  using namespace platform;
  const UINT kind = GetDriveType(rootPathName);
  if (kind == DRIVE_NO_ROOT_DIR || !rootPathName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const wchar_t letter = FoldCase(rootPathName[0]);
  std::wstring label;
  {
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.drives.count(letter)) {
      // A drive without a medium (an empty card reader).
      SetLastError(ERROR_NOT_READY);
      return FALSE;
    }
    if (auto it = s.labels.find(letter); it != s.labels.end()) label = it->second;
  }
  auto copy = [](const std::wstring& text, LPTSTR out, DWORD size) {
    if (!out || size == 0) return true;
    if (text.size() + 1 > size) return false;
    std::wmemcpy(out, text.c_str(), text.size() + 1);
    return true;
  };
  if (!copy(label, volumeName, volumeNameSize) || !copy(L"NTFS", fileSystemName, fileSystemNameSize)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  if (serialNumber) *serialNumber = 0x50000000u | static_cast<DWORD>(letter);
  if (maxComponentLength) *maxComponentLength = 255;
  if (fileSystemFlags) *fileSystemFlags = 0;
  return TRUE;
}

BOOL SetCurrentDirectory(LPCTSTR path) {
  using namespace platform;
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (ProcessNamespace() != PathNamespace::Desktop) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  auto resolved = ResolvePath(PathNamespace::Desktop, path);
  if (!resolved) return FALSE;
  std::error_code ec;
  if (!fs::is_directory(resolved->host, ec)) {
    SetLastError(fs::exists(resolved->host, ec) ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  DesktopState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.cwd = WithoutTrailingSlash(resolved->programPath);
  return TRUE;
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer) {
  using namespace platform;
  if (ProcessNamespace() != PathNamespace::Desktop) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  std::wstring cwd = DesktopCurrentDirectory();
  if (buffer == nullptr || bufferLength <= cwd.size()) return static_cast<DWORD>(cwd.size() + 1);
  std::wmemcpy(buffer, cwd.c_str(), cwd.size() + 1);
  return static_cast<DWORD>(cwd.size());
}
