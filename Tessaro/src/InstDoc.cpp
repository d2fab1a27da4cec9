/*
 * Turns an install document into the lists of actions that one install run carries out. Load reads
 * the product values and the actions, and at that point replaces each source mask by one action
 * per matching file. The caller then sets language, target device and device info, and
 * BuildActionLists sorts the actions that fit them into lists by kind and side. The lists hold
 * copies, so a later change of those settings shows only after another build.
 */
#include "Tessaro/src/InstDoc.h"

#include <cstdio>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/FilePathParts.h"
#include "Tessaro/src/FileFinder.h"
#include "Tessaro/src/XmlDocument.h"
#include "base/codepage.h"
#include "base/error_text.h"
#include "base/locale_info.h"
#include "ui/message_box.h"

// The unit its log records name.
#undef DLOG_UNIT
#define DLOG_UNIT "instdoc"

const char* ActionListName(ActionList list) {
  // The order must follow the ActionList enum, whose value is the index.
  static const char* const kNames[kActionListCount] = {
      "PC delete",   "PC copy",    "device delete", "device copy",     "PC shortcut",    "device shortcut",
      "PC INI",      "device INI", "PC registry",   "device registry", "custom install", "Today item",
  };
  int i = static_cast<int>(list);
  return i >= 0 && i < kActionListCount ? kNames[i] : "";
}

// The low ten bits of a Windows language id are the primary language, so 0x407 (German, Germany)
// becomes 7, the form compared with the actions' language.
CInstDoc::CInstDoc() { language = static_cast<uint16_t>(GetSystemDefaultLangID() & 0x3FF); }

bool CInstDoc::Load(const std::string& path) {
  XmlDocument xml;
  if (!xml.LoadFile(path)) {
    DLOG_ERROR("cannot load install document %s: %s", path.c_str(), xml.GetError().c_str());
    return false;
  }
  ReadDocument(xml);
  // The collectors read the finished action list, so they must run after ReadDocument.
  CollectLanguages();
  CollectTargetDevices();
  return true;
}

void CInstDoc::ReadDocument(XmlDocument& xml) {
  // Without an "InstallDocument" element the children of the first element are read.
  xml.FindElement("InstallDocument");
  auto child = [&xml](const char* name, std::string& into) {
    // Each search starts again at the first child, so the order of the elements in the document
    // does not matter. A missing element leaves the field as it was.
    xml.ResetChildPosition();
    if (xml.FindChildElement(name)) into = xml.GetChildData();
  };
  child("productName", productName);
  child("defAppPC", defAppPC);
  child("version", version);
  child("buildNr", buildNr);
  child("defPath", defPath);
  child("defPathPDA", defPathPDA);
  child("defAppPDA", defAppPDA);
  child("keyFile", keyFile);
  child("keyFilePDA", keyFilePDA);
  std::string defLanguage;
  child("defLanguage", defLanguage);
  int32_t id = ParseDecimal(defLanguage);
  // Without a positive number the system language from the constructor stays.
  if (id > 0) language = static_cast<uint16_t>(id);

  // The searches above moved the child position; from here on it must only move forward, from one
  // Action to the next.
  xml.ResetChildPosition();
  while (xml.FindChildElement("Action")) {
    InstallAction action;
    action.Read(xml);
    AddAction(action);
  }
}

// Adds one action per file that the source name matches. With no source name or no match the
// action is added unchanged, placeholders included, so it is not lost from the document.
void CInstDoc::AddAction(const InstallAction& action) {
  std::vector<FileFinderEntry> files;
  if (!action.srcName.empty()) {
    CFileFinder finder;
    finder.ClearFolders();
    finder.SetRoot(ExpandPlaceholdersPC(action.srcPath));
    finder.ClearFiles();
    finder.FindFiles(action.srcName);
    // Only files become actions: a mask such as "*.*" also matches folders, and copying a
    // folder as a file would fail the whole install run.
    for (auto& entry : finder.entries)
      if (!entry.IsFolder()) files.push_back(std::move(entry));
  }
  if (files.empty()) {
    actions.push_back(action);
    return;
  }
  for (const auto& file : files) {
    FileSpec spec(file.path);
    InstallAction one = action;
    one.SetSrcPath(spec.Drive() + spec.Dir());
    one.srcName = spec.GetFileName();
    // Without a target name each file keeps its own: "*.map" matching a.map and b.map gives two
    // actions with those two names.
    if (one.destName.empty()) one.destName = one.srcName;
    actions.push_back(std::move(one));
  }
}

// Returns the number of different languages. Language 0 is left out because such actions fit every
// language.
int CInstDoc::CollectLanguages() {
  actionLanguages.clear();
  for (const auto& a : actions)
    if (a.language != 0) actionLanguages.insert(a.language);
  return static_cast<int>(actionLanguages.size());
}

int CInstDoc::CollectTargetDevices() {
  targetDevices.clear();
  for (const auto& a : actions)
    if (!a.targetDevice.empty()) targetDevices[a.targetDevice] = a.targetDevice;
  return static_cast<int>(targetDevices.size());
}

void CInstDoc::BuildActionLists() {
  // Emptied first, so the lists can be built again after a setting has changed.
  for (auto& list : lists_) list.clear();
  DLOG_INFO("create action list language %d", language);
  const std::string architecture = ArchitectureName();
  auto put = [this](ActionList list, const InstallAction& a) { lists_[static_cast<int>(list)].push_back(a); };
  for (const auto& a : actions) {
    // With run language 7, actions marked 0 or 7 pass and those marked 9 are dropped.
    if (a.language != 0 && a.language != language) continue;
    // Filters only when both sides name a device; an unset run device lets the actions of all
    // devices through.
    if (!targetDevice.empty() && !a.targetDevice.empty() && targetDevice != a.targetDevice) continue;
    if (!a.targetArchitecture.empty() && a.targetArchitecture != architecture) continue;
    const bool pc = a.IsPC();
    switch (a.actionType) {
      case kActionCopy: put(pc ? ActionList::PcCopy : ActionList::PdaCopy, a); break;
      case kActionDelete: put(pc ? ActionList::PcDelete : ActionList::PdaDelete, a); break;
      case kActionIni: put(pc ? ActionList::PcIni : ActionList::PdaIni, a); break;
      case kActionShortcut: put(pc ? ActionList::PcShortcut : ActionList::PdaShortcut, a); break;
      case kActionRegistry: put(pc ? ActionList::PcRegistry : ActionList::PdaRegistry, a); break;
      case kActionCustomInstall:
        // Custom installs and Today items exist on the device only, so one marked for the PC goes
        // into no list.
        if (!pc) put(ActionList::CustomInstall, a);
        break;
      case kActionTodayItem:
        if (!pc) put(ActionList::TodayItem, a);
        break;
      default: break;
    }
  }
}

bool CInstDoc::HasPCActions() const {
  for (const auto& a : actions)
    if (a.destType == kDestPC) return true;
  return false;
}

bool CInstDoc::HasPDAActions() const {
  for (const auto& a : actions)
    if (a.destType == kDestPDA) return true;
  return false;
}

// Compares what the document asks for with what was installed. If it has both parts and only the
// PC side was done, the result is Partial; if it has PC actions alone, the same state is Complete.
CInstDoc::Outcome CInstDoc::InstallOutcome() const {
  const bool pcMissing = HasPCActions() && !pcInstalled;
  const bool pdaMissing = HasPDAActions() && !pdaInstalled;
  // Tested first, as a run that installed neither side would otherwise count as Partial, or as
  // Complete for a document without actions.
  if (!pcInstalled && !pdaInstalled) return Outcome::Nothing;
  return pcMissing || pdaMissing ? Outcome::Partial : Outcome::Complete;
}

bool CInstDoc::UsesMemoryCard() const {
  for (const auto& a : actions)
    if (a.UsesMemoryCard()) return true;
  return false;
}

void CInstDoc::SetAppDir(const std::string& folder) {
  appDir = folder;
  if (!appDir.empty() && appDir.back() != '\\') appDir += '\\';
}

uint32_t CInstDoc::FreeMemoryOf(const std::string& store) const {
  // find instead of [] adds no entry for an unknown store, which counts as 0 bytes free.
  auto it = freeMemory.find(store);
  return it == freeMemory.end() ? 0 : it->second;
}

std::string CInstDoc::ArchitectureName(int architecture) {
  // Indexed by the Windows processor architecture number, for example 5 for ARM. For a number
  // outside the table, BuildActionLists drops the actions that name one of these eight.
  static const char* const kNames[] = {"INTEL", "MIPS", "ALPHA", "PPC", "SHX", "ARM", "IE64", "ALPHA64"};
  if (architecture >= 0 && architecture < 8) return kNames[architecture];
  return "UNKOWN";
}

std::string CInstDoc::ArchitectureName() const { return ArchitectureName(deviceInfo.wProcessorArchitecture); }

std::string CInstDoc::SystemErrorText(DWORD code) {
  if (code == 0) return std::string();
  // Zeroed, so that a code the system has no text for still gives a valid string with just the
  // number: code 1460 then reads ", ec=5B4".
  char buf[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, buf, sizeof buf, nullptr);
  char ec[32];
  std::snprintf(ec, sizeof ec, ", ec=%X", static_cast<unsigned>(code));
  return std::string(buf) + ec;
}

void CInstDoc::ShowError(const INST_ERROR& error, HWND owner) {
  const std::string system = SystemErrorText(error.code);
  DLOG_INFO("%s %s", error.text.c_str(), system.c_str());
  // With code 0 the system text is empty and the box shows the error's own text followed by a
  // blank line.
  const std::wstring text = platform::AnsiToWide(error.text + "\n" + system);
  MessageBox(owner, text.c_str(), L"", MB_OK);
}

std::string GetLocaleLanguageName(int languageId) {
  // Zeroed, so a failed lookup returns an empty name.
  char buf[100] = {};
  GetLocaleInfoA(MAKELCID(languageId, 0), LOCALE_SLANGUAGE, buf, sizeof buf);
  return buf;
}
