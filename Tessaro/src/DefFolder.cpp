/*
 * Keeps one suite folder for the whole process and derives the folders below it. The folder is
 * either set by a caller or chosen on first use in the user's documents folder, and it is
 * remembered until it is reset. The getters also create what they name, so asking for a folder can
 * change the disk. Placeholder expansion uses the same getters and so has the same effect.
 */
#include "Tessaro/src/DefFolder.h"

#include <mutex>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/FilePathParts.h"
#include "Desktop/src/tools/SYS.h"
#include "base/codepage.h"
#include "kernel/file_ops.h"

namespace {

// Guards gSuiteFolder. It is not recursive, so code holding it must not call the public functions
// that lock it.
std::mutex gMutex;
// Empty means not chosen yet; otherwise it ends with a backslash, which SubFolder relies on when
// it appends a name.
std::string gSuiteFolder;

// An empty path stays empty, since a lone backslash would mean the root.
std::string WithBackslash(std::string path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

// Returns the path whether or not the folder could be created.
std::string SubFolder(const char* name) {
  std::string folder = GetSuiteFolder() + name + "\\";
  if (!IsDirectory(folder)) CreateDirectory(platform::AnsiToWide(folder).c_str(), nullptr);
  return folder;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // cannot loop. The searched text must not be empty.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

void SetSuiteFolder(const std::string& folder) {
  DLOG_INFO("settting home folder to %s", folder.c_str());
  if (folder.empty() || !IsDirectory(folder)) return;
  std::lock_guard<std::mutex> lock(gMutex);
  gSuiteFolder = WithBackslash(folder);
}

// The lock is held through choosing and creating, so two first callers cannot interfere. Without a
// documents folder nothing is remembered, and the next call tries again.
std::string GetSuiteFolder() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gSuiteFolder.empty()) {
    std::string personal = FileSpec(FileSpec::kPersonal).GetFullPath();
    if (personal.empty()) return std::string();
    std::string folder = personal + "Sorvane\\";
    if (!IsDirectory(folder)) CreateDirectory(platform::AnsiToWide(folder).c_str(), nullptr);
    gSuiteFolder = folder;
  }
  return gSuiteFolder;
}

void ResetSuiteFolder() {
  std::lock_guard<std::mutex> lock(gMutex);
  gSuiteFolder.clear();
}

std::string GetMapFolder() { return SubFolder("map"); }
std::string GetSoundFolder() { return SubFolder("sound"); }
std::string GetNotamFolder() { return SubFolder("notam"); }
std::string GetProgFolder() { return SubFolder("qv_Prog"); }
std::string GetDataFolder() { return SubFolder("qv_Data"); }

std::string GetDemFolder() {
  const std::string suite = GetSuiteFolder();
  // SubFolder makes a single level, while here both "map" and "dem" may be missing.
  CreateDirectories(suite, "map\\dem");
  return suite + "map\\dem\\";
}

std::string GetDeviceDataFolderName() { return "\\qv_Data"; }
std::string GetDeviceProgFolderName() { return "\\qv_Prog"; }

std::string GetIniPath(const std::string& file) {
  FileSpec spec(file.empty() ? FileSpec(FileSpec::kProgramFile).GetFullPath() : file);
  spec.SetExt(".ini");
  return spec.GetFullPath();
}

std::string ExpandSuitePlaceholders(const std::string& path) {
  struct Entry {
    const char* placeholder;
    // A function rather than a text, so that only the folder of the matching entry is looked up
    // and, where its getter does so, created.
    std::string (*folder)();
  };
  // The table order decides when a path holds several placeholders: the first entry found is
  // replaced and the others stay. Each placeholder includes its backslash because the folder
  // brings its own.
  static const Entry kEntries[] = {
      {"@FS_SYSDIR@\\", [] { return FileSpec(FileSpec::kSystem).GetFullPath(); }},
      {"@FS_PERSONAL@\\", [] { return FileSpec(FileSpec::kPersonal).GetFullPath(); }},
      {"@FS_COMMON_APPDATA@\\", [] { return std::string(); }},  // a folder kind FileSpec does not know
      {"@FS_PRGFOLDER@\\", [] { return FileSpec(FileSpec::kProgramFiles).GetFullPath(); }},
      {"@MAP_FOLDER@\\", GetMapFolder},
      {"@USER_FOLDER@\\", GetSuiteFolder},
      {"@NOTAM_FOLDER@\\", GetNotamFolder},
      {"@DEM_FOLDER@\\", GetDemFolder},
      {"@FS_WINDIR@\\", [] { return FileSpec(FileSpec::kWindows).GetFullPath(); }},
      {"@FS_DESKTOP@\\", [] { return FileSpec(FileSpec::kDesktop).GetFullPath(); }},
      {"@FS_FAVOURITES@\\", [] { return FileSpec(FileSpec::kFavorites).GetFullPath(); }},
      {"@FS_APPDIR@\\", [] { return FileSpec(FileSpec::kProgramFolder).GetFullPath(); }},
      {"@TMP_INST@\\", [] { return FileSpec(FileSpec::kTemp).GetFullPath(); }},
  };
  std::string out = path;
  for (const auto& e : kEntries) {
    if (path.find(e.placeholder) == std::string::npos) continue;
    ReplaceAll(out, e.placeholder, e.folder());
    break;
  }
  return out;
}
