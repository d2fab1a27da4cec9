#include "Tessaro/src/LanguageManager.h"

#include <cstring>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/FilePathParts.h"
#include "Tessaro/src/FileFinder.h"
#include "base/codepage.h"
#include "ui/string_table.h"

CLanguageManager::CLanguageManager() { Enumerate(); }

CLanguageManager::~CLanguageManager() { FreeLanguageLibrary(); }

void CLanguageManager::Enumerate() {
  entries_.clear();
  entries_.push_back({kBuiltInId, "Deutsch", std::string()});

  CFileFinder finder;
  finder.ClearFolders();
  finder.SetRoot(FileSpec(FileSpec::kProgramFolder).GetFullPath());
  finder.ClearFiles();
  finder.FindFiles("*.lan");
  for (const auto& file : finder.entries) {
    if (file.IsFolder()) continue;
    HMODULE lib = LoadLibrary(platform::AnsiToWide(file.path).c_str());
    if (!lib) continue;
    auto getName = reinterpret_cast<GetLanguageNameFn>(GetProcAddress(lib, kGetLanguageNameExport));
    auto getLanguage = reinterpret_cast<GetLanguageFn>(GetProcAddress(lib, kGetLanguageExport));
    if (getName && getLanguage) {
      char name[kLanguageNameBuffer];
      std::memset(name, 0, sizeof name);
      getName(name);
      name[sizeof name - 1] = '\0';
      entries_.push_back({getLanguage() & 0x3FF, name, file.path});
    }
    FreeLibrary(lib);
  }
}

int CLanguageManager::Find(int id) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].id == id) return static_cast<int>(i);
  return -1;
}

void CLanguageManager::FreeLanguageLibrary() {
  resources_ = nullptr;
  if (library_) FreeLibrary(library_);
  library_ = nullptr;
}

bool CLanguageManager::Select(int id) {
  if (id == current_) return false;
  FreeLanguageLibrary();  // the program's own resources again
  int index = Find(id);
  if (index < 0) index = Find(kFallbackId);
  if (index < 0) return false;
  current_ = id;
  const LanguageEntry& entry = entries_[index];
  if (entry.path.empty()) return true;
  library_ = LoadLibrary(platform::AnsiToWide(entry.path).c_str());
  if (library_) {
    auto getResources = reinterpret_cast<GetLanResourcesFn>(GetProcAddress(library_, kGetLanResourcesExport));
    resources_ = getResources ? getResources() : nullptr;
  } else {
    DLOG_ERROR("language library %s does not load: %s", entry.path.c_str(), platform::LastLibraryErrorText().c_str());
  }
  return true;
}

std::wstring CLanguageManager::LoadString(UINT id) const {
  if (resources_) {
    for (uint32_t i = 0; i < resources_->stringCount; ++i)
      if (resources_->strings[i].id == id && resources_->strings[i].text)
        return platform::AnsiToWide(resources_->strings[i].text);
    return std::wstring();  // the library is the resource source: its gaps stay gaps
  }
  const std::wstring* own = platform::ui::FindString(id);
  return own ? *own : std::wstring();
}
