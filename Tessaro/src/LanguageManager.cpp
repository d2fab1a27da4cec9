#include "Tessaro/src/LanguageManager.h"

#include <cstring>
#include <string_view>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/FilePathParts.h"
#include "Tessaro/src/FileFinder.h"
#include "base/codepage.h"
#include "ui/resources.h"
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

const LanString* CLanguageManager::InstallerString(UINT id) const {
  const LanResourceTable* own = resources_ ? resources_->installer : nullptr;
  if (!own) return nullptr;
  for (uint32_t i = 0; i < own->stringCount; ++i)
    if (own->strings[i].id == id && own->strings[i].text) return &own->strings[i];
  return nullptr;
}

const LanDialog* CLanguageManager::InstallerDialog(UINT id) const {
  const LanResourceTable* own = resources_ ? resources_->installer : nullptr;
  if (!own) return nullptr;
  for (uint32_t i = 0; i < own->dialogCount; ++i)
    if (own->dialogs[i].id == id) return &own->dialogs[i];
  return nullptr;
}

const LanData* CLanguageManager::InstallerData(UINT id, const char* typeName) const {
  const LanResourceTable* own = resources_ ? resources_->installer : nullptr;
  if (!own) return nullptr;
  for (uint32_t i = 0; i < own->dataCount; ++i) {
    const LanData& d = own->data[i];
    if (d.id == id && d.type == kLanNamed && d.typeName && std::string_view(d.typeName) == typeName) return &d;
  }
  return nullptr;
}

namespace {
const CLanguageManager* gInstallerLanguages = nullptr;
}

void SetInstallerLanguages(const CLanguageManager* languages) { gInstallerLanguages = languages; }

std::wstring InstallerText(UINT id) {
  if (gInstallerLanguages)
    if (const LanString* text = gInstallerLanguages->InstallerString(id)) return platform::AnsiToWide(text->text);
  const std::wstring* own = platform::ui::FindString(id);
  return own ? *own : std::wstring();
}

std::wstring InstallerDialogText(UINT dialog, int item, const std::wstring& builtIn) {
  const LanDialog* texts = gInstallerLanguages ? gInstallerLanguages->InstallerDialog(dialog) : nullptr;
  if (!texts) return builtIn;
  if (item == 0) return texts->caption ? platform::AnsiToWide(texts->caption) : builtIn;
  for (uint32_t i = 0; i < texts->itemCount; ++i)
    if (texts->items[i].id == item && texts->items[i].text) return platform::AnsiToWide(texts->items[i].text);
  return builtIn;
}

std::vector<BYTE> InstallerData(UINT id, const char* typeName) {
  if (gInstallerLanguages)
    if (const LanData* data = gInstallerLanguages->InstallerData(id, typeName))
      return std::vector<BYTE>(data->bytes, data->bytes + data->size);
  const std::wstring type = platform::AnsiToWide(typeName);
  HRSRC found = ::FindResource(nullptr, MAKEINTRESOURCE(id), type.c_str());
  if (!found) return {};
  const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, found)));
  const DWORD size = ::SizeofResource(nullptr, found);
  if (!bytes || size == 0) return {};
  return std::vector<BYTE>(bytes, bytes + size);
}
