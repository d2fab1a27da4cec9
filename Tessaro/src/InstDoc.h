// The install document: the product data and the actions of "installer.xml", wildcard
// expansion of the source names, the per-kind action lists of an install run, and the
// placeholders of PC and device paths.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Tessaro/src/InstallAction.h"
#include "Tessaro/src/PdaFolderSource.h"
#include "base/wintypes.h"
#include "gdi/gdi_types.h"
#include "rapi/rapi.h"

class XmlDocument;

// The twelve lists, one per kind and side.
enum class ActionList {
  PcDelete,
  PcCopy,
  PdaDelete,
  PdaCopy,
  PcShortcut,
  PdaShortcut,
  PcIni,
  PdaIni,
  PcRegistry,
  PdaRegistry,
  CustomInstall,  // device only
  TodayItem,      // device only
};
constexpr int kActionListCount = 12;
const char* ActionListName(ActionList list);

class CInstDoc {
 public:
  // Thrown by value by the install steps; the run that catches it shows it and fails.
  struct INST_ERROR {
    DWORD code = 0;  // system or remote-API error code, 0 when none
    std::string text;
  };

  CInstDoc();

  bool Load(const std::string& path);
  void ReadDocument(XmlDocument& xml);
  void AddAction(const InstallAction& action);
  int CollectLanguages();
  int CollectTargetDevices();
  void BuildActionLists();

  bool HasPCActions() const;
  bool HasPDAActions() const;
  bool UsesMemoryCard() const;

  // What the wizard's run put in place of what the document asks for: every part it has
  // (PC, device), some of them, or none (a document with no actions installs nothing).
  enum class Outcome { Complete, Partial, Nothing };
  Outcome InstallOutcome() const;

  std::string GetDefPath(bool expand) const { return expand ? ExpandPlaceholdersPC(defPath) : defPath; }
  void SetAppDir(const std::string& folder);
  const std::string& GetAppDir() const { return appDir; }
  std::string GetKeyFile() const { return ExpandPlaceholdersPC(keyFile); }
  const std::string& GetKeyFilePDA() const { return keyFilePDA; }
  void SetTargetDevice(const std::string& device) { targetDevice = device; }
  void SetDeviceInfo(const SYSTEM_INFO& info) { deviceInfo = info; }
  uint32_t FreeMemoryOf(const std::string& store) const;
  std::string ArchitectureName() const;
  static std::string ArchitectureName(int architecture);

  const std::vector<InstallAction>& List(ActionList list) const { return lists_[static_cast<int>(list)]; }

  // PC placeholders: the first of the table found anywhere in the path, every occurrence.
  std::string ExpandPlaceholdersPC(const std::string& path) const;
  // Device placeholders, then each "\\" made one "\". A shell folder the device cannot tell
  // fails the expansion: false, and `out` is left empty, so the action is refused instead of
  // working on the device's root.
  static bool TryExpandPlaceholdersPDA(const std::string& path, PdaFolderSource& link, const std::string& cardFolder,
                                       std::string& out);
  // The same for an install step: throws INST_ERROR when a device folder is unknown.
  static std::string ExpandPlaceholdersPDA(const std::string& path, PdaFolderSource& link,
                                           const std::string& cardFolder);

  // Logs the error with the system text of its code and shows it in a message box.
  static void ShowError(const INST_ERROR& error, HWND owner = nullptr);
  static std::string SystemErrorText(DWORD code);

  // Document values.
  std::string productName, defAppPC, version, buildNr, defPath, defPathPDA, defAppPDA, keyFile, keyFilePDA;
  uint16_t language = 0;

  std::vector<InstallAction> actions;  // after wildcard expansion, in document order
  std::set<int32_t> actionLanguages;
  std::map<std::string, std::string> targetDevices;

  // Wizard state.
  std::string targetDevice;
  SYSTEM_INFO deviceInfo{};
  std::string appDir;
  std::map<std::string, uint32_t> freeMemory;
  bool pcInstalled = false;
  bool pdaInstalled = false;
  // The last install run of either side failed (and none succeeded since).
  bool installFailed = false;

 private:
  std::array<std::vector<InstallAction>, kActionListCount> lists_;
};

// The language's name in the system's words, at most 100 bytes.
std::string GetLocaleLanguageName(int languageId);
