// The installer's languages: its own German texts, built in, and the language libraries
// ("*.lan") lying in its program folder. Selecting a language makes the matching library
// the source of the installer's resources for the rest of the run.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"

#include "kernel/dynamic_library.h"
#include "lang/LanguageLibrary.h"

struct LanguageEntry {
  int id = 0;         // primary language: the library's language identifier & 0x3FF
  std::string name;   // display name as the library reports it
  std::string path;   // the library's program path; empty for the built-in German
};

class CLanguageManager {
 public:
  static constexpr int kBuiltInId = 7;  // German
  static constexpr int kFallbackId = 9;  // English, used when the asked language is missing

  CLanguageManager();  // enumerates at once
  ~CLanguageManager();
  CLanguageManager(const CLanguageManager&) = delete;
  CLanguageManager& operator=(const CLanguageManager&) = delete;

  // Rebuilds the list: the built-in entry first, then every library in the program folder
  // that loads and exports both GetLanguageName and GetLanguage, in the finder's order.
  void Enumerate();
  // True when a language was switched to (also when its library then failed to load: the
  // built-in texts stay); false when `id` is already selected or neither it nor English is
  // listed.
  bool Select(int id);
  bool IsAvailable(int id) const { return Find(id) >= 0; }
  int GetCurrent() const { return current_; }
  int Find(int id) const;
  const std::vector<LanguageEntry>& Entries() const { return entries_; }

  // The loaded language library, nullptr while the program's own resources are in use.
  HMODULE ResourceModule() const { return library_; }
  // String `id` from the selected library, else from the program's own strings; empty when
  // neither has it.
  std::wstring LoadString(UINT id) const;

  // The installer's own resources in the selected library's language (its installer
  // section); nullptr / false while the program's own are in use or the library lacks one.
  const LanString* InstallerString(UINT id) const;
  const LanDialog* InstallerDialog(UINT id) const;
  const LanData* InstallerData(UINT id, const char* typeName) const;

 private:
  void FreeLanguageLibrary();

  std::vector<LanguageEntry> entries_;
  int current_ = -1;
  HMODULE library_ = nullptr;
  const LanResourceTable* resources_ = nullptr;
};

// The installer's resource source for the whole run: every text, dialog text and licence
// the installer shows comes from the selected library's installer section, and only what
// that lacks from the program's own German resources. Set once the language is chosen;
// nullptr: the program's own.
void SetInstallerLanguages(const CLanguageManager* languages);
// String `id`; empty when neither source has it.
std::wstring InstallerText(UINT id);
// The text of control `item` of dialog `dialog` (item 0: the caption), else `builtIn`.
std::wstring InstallerDialogText(UINT dialog, int item, const std::wstring& builtIn);
// Resource `id` of the named type ("RTF") from the library, else from the program.
std::vector<BYTE> InstallerData(UINT id, const char* typeName);
