#include "Tessaro/src/actions/PdaInstall.h"

#include <cstdio>

#include "Desktop/src/tools/DebugLog.h"
#include "Tessaro/src/actions/InstallTexts.h"
#include "Tessaro/src/actions/WaitCursor.h"
#include "Tessaro/src/actions/PcInstall.h"
#include "base/codepage.h"
#include "base/ticks_time.h"
#include "ui/message_box.h"

// The unit its log records name.
#undef DLOG_UNIT
#define DLOG_UNIT "instdoc"

namespace {

std::string Format(const char* format, const std::string& a) {
  char text[1200];
  std::snprintf(text, sizeof text, format, a.c_str());
  return text;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string PdaInstall::HelperPath() {
  return CInstDoc::ExpandPlaceholdersPDA(std::string("@PERSONAL@\\") + "\\" + kHelperName, link_, "\\");
}

void PdaInstall::RecordFreeMemory(const std::string& store) {
  DWORD first = 0, second = 0;
  link_.InvokeGetFreeMemory(store, HelperPath(), "GetFreeMemory", first, second);
  doc_.freeMemory[store] = first;
  // The helper answers in 32 bits; all bits set is a size it cannot tell.
  if (first == 0xFFFFFFFFu)
    DLOG_INFO("memory status %s=unknown", store.c_str());
  else
    DLOG_INFO("memory status %s=%u", store.c_str(), first);
}

void PdaInstall::preparePDASetup(InstallProgress* progress) {
  DLOG_INFO("preparePDASetup START");
  const std::string device = HelperPath();
  const std::string pc = doc_.ExpandPlaceholdersPC("@TMP_INST@\\src\\" + std::string("installHelper_") +
                                                   doc_.ArchitectureName() + ".dll");
  DLOG_INFO("copy helper DLL to PDA %s %s", device.c_str(), pc.c_str());
  if (!link_.CopyToPDA(pc, device, progress))
    throw CInstDoc::INST_ERROR{link_.LastErrorCode(), Format("File copy (%s) to PDA failed", device)};
  DLOG_INFO("get memory status");
  RecordFreeMemory("\\");
  std::vector<std::string> cards;
  link_.EnumStorageCards(cards);
  for (const auto& card : cards) RecordFreeMemory(card);
  DLOG_INFO("test for running qv_Connect");
  if (link_.InvokeIsProcessRunning("qv_Conn.exe", device, "IsProcessRunning")) DLOG_INFO("qv_Connect is running");
}

bool PdaInstall::IsAppRunning(const std::string& program) {
  if (!link_.IsConnected()) return false;
  return link_.InvokeIsProcessRunning(program, HelperPath(), "IsProcessRunning");
}

bool PdaInstall::InstallPDA(InstallProgress& progress, const std::string& cardFolder, bool toDevice) {
  WaitCursor wait;
  const bool onDevice = link_.IsConnected() && toDevice;
  doc_.BuildActionLists();
  try {
    if (onDevice && !doc_.keyFilePDA.empty() && IsAppRunning(doc_.keyFilePDA)) {
      const std::string text = InstallText(kTextAppRunningPda, doc_.keyFilePDA);
      DLOG_INFO("%s", text.c_str());
      MessageBox(nullptr, platform::AnsiToWide(text).c_str(), L"", MB_OK);
      return false;
    }
    if (!doc_.HasPDAActions()) return true;
    if (onDevice) {
      if (doc_.List(ActionList::PdaCopy).empty() && AsksForCopies(false))
        throw CInstDoc::INST_ERROR{ERROR_FILE_NOT_FOUND,
                                   "No file of the install set is meant for this device; nothing was installed."};
      DeleteFilesPDA(doc_.List(ActionList::PdaDelete), progress, cardFolder);
      CopyFilesPDA(doc_.List(ActionList::PdaCopy), progress, cardFolder);
      shortCutsPDA(doc_.List(ActionList::PdaShortcut), progress, cardFolder);
      SetRegistryPDA(doc_.List(ActionList::PdaRegistry), progress, cardFolder);
      CustomInstallPDA(doc_.List(ActionList::CustomInstall), progress, cardFolder);
      CreateTodayItems(doc_.List(ActionList::TodayItem), progress, cardFolder);
    } else {
      CopyToMemoryCard(doc_.List(ActionList::PdaCopy), progress, cardFolder);
    }
  } catch (const CInstDoc::INST_ERROR& error) {
    CInstDoc::ShowError(error);
    return false;
  }
  return true;
}

void PdaInstall::Progress(const std::vector<InstallAction>& list, InstallProgress& progress) {
  progress.SetRange(1, static_cast<int>(list.size()));
  progress.SetPos(1);
}

void PdaInstall::DeleteFilesPDA(const std::vector<InstallAction>& list, InstallProgress& progress,
                                const std::string& card) {
  DLOG_INFO("START deleting files on PDA");
  Progress(list, progress);
  for (const auto& action : list) {
    const std::string path = CInstDoc::ExpandPlaceholdersPDA(action.srcPath + action.srcName, link_, card);
    progress.SetText(InstallText(kTextDeleteFile, path));
    DLOG_INFO("deleting file %s", path.c_str());
    if (!link_.DeleteFile(path)) {
      const std::string reason = CInstDoc::SystemErrorText(link_.LastErrorCode());
      DLOG_ERROR("error deleting file %s, reason %s", path.c_str(), reason.c_str());
    }
    progress.StepIt();
  }
  DLOG_INFO("FINISH deleting files");
}

void PdaInstall::CopyFilesPDA(const std::vector<InstallAction>& list, InstallProgress& progress,
                              const std::string& card) {
  DLOG_INFO("START copy files PDA");
  int64_t total = 0;
  for (const auto& action : list) total += action.GetSize(doc_.ExpandPlaceholdersPC(action.srcPath + action.srcName));
  progress.SetRange(1, static_cast<int>(std::min<int64_t>(total, 0x7FFFFFFF)));
  progress.SetPos(1);
  for (const auto& action : list) {
    const std::string source = doc_.ExpandPlaceholdersPC(action.srcPath + action.srcName);
    const std::string folder = CInstDoc::ExpandPlaceholdersPDA(action.destPath, link_, card);
    const std::string target = folder + action.destName;
    if (!link_.EnsureFolder(folder))
      throw CInstDoc::INST_ERROR{link_.LastErrorCode(), "Error creating directory " + folder};
    progress.SetText(InstallText(kTextCopyFilePda, target));
    bool copy = false;
    if (!link_.FileExists(target)) {
      DLOG_INFO("copy file\n\t%s to\n\t%s\n", source.c_str(), target.c_str());
      copy = true;
    } else {
      // Replacing needs no delete first: the link replaces the old file only once the new
      // one is complete on the device.
      const PcFileStatus src = ReadPcFileStatus(source);
      const CE_FIND_DATA dst = link_.GetFileInfo(target);
      copy = ReplaceExisting(action, source, target, src, true, dst.ftLastWriteTime, progress);
    }
    if (copy && !link_.CopyToPDA(source, target, &progress))
      throw CInstDoc::INST_ERROR{link_.LastErrorCode(), Format("File copy (%s) to PDA failed", target)};
  }
  DLOG_INFO("FINISH copy files PDA");
}

void PdaInstall::CopyToMemoryCard(const std::vector<InstallAction>& list, InstallProgress& progress,
                                  const std::string& card) {
  // Only the card's own files: a device folder such as "\\qv_Prog" would otherwise become a
  // folder at the root of the PC's current drive.
  std::vector<InstallAction> copies;
  for (const auto& action : list) {
    if (!action.UsesMemoryCard()) continue;
    std::string dest = action.destPath;
    ReplaceAll(dest, "@MEMORYCARD@\\", card);
    copies.push_back(action);
    copies.back().SetDestPath(dest);
  }
  // The document asks for files on the card, but none fits the device as known (a run
  // before the device was seen knows no architecture): an empty run is no success.
  if (copies.empty() && AsksForCopies(true))
    throw CInstDoc::INST_ERROR{ERROR_FILE_NOT_FOUND, "None of the install set's files is meant for " + card +
                                                         " and the device as known; connect the device first. "
                                                         "Nothing was installed."};
  PcInstall(doc_).CopyFilesPC(copies, progress);
}

bool PdaInstall::AsksForCopies(bool cardOnly) const {
  for (const auto& action : doc_.actions)
    if (action.actionType == kActionCopy && !action.IsPC() && (!cardOnly || action.UsesMemoryCard())) return true;
  return false;
}

void PdaInstall::shortCutsPDA(const std::vector<InstallAction>& list, InstallProgress& progress,
                              const std::string& card) {
  DLOG_INFO("START shortCutsPDA");
  Progress(list, progress);
  for (const auto& action : list) {
    const std::string link = CInstDoc::ExpandPlaceholdersPDA(action.srcPath + action.srcName, link_, card);
    const std::string target = CInstDoc::ExpandPlaceholdersPDA(action.destPath + action.destName, link_, card);
    DLOG_INFO("create shortcut\n\t%s\n\t\tto\n\t%s\n", link.c_str(), target.c_str());
    if (link_.DeleteFile(link)) DLOG_INFO("\tshortcut exist, delete old version\n");
    if (!link_.CreateShortcut(link, target))
      throw CInstDoc::INST_ERROR{link_.LastErrorCode(), "Error creating shortcut " + link};
    progress.StepIt();
  }
  DLOG_INFO("FINISH shortCutsPDA");
}

void PdaInstall::SetRegistryPDA(const std::vector<InstallAction>& list, InstallProgress& progress,
                                const std::string&) {
  Progress(list, progress);
  for (const auto& action : list) {
    DLOG_INFO("create registry key%s\n\twith value=%s\n", (action.key + action.subKey).c_str(), action.value.c_str());
    if (!link_.SetRegValue(action.hive, action.key, action.subKey, action.type, action.value))
      throw CInstDoc::INST_ERROR{link_.LastErrorCode(), "Error creating registry key " + action.key};
    progress.StepIt();
  }
}

void PdaInstall::CustomInstallPDA(const std::vector<InstallAction>& list, InstallProgress& progress,
                                  const std::string&) {
  Progress(list, progress);
  for (const auto& action : list) {
    DLOG_INFO("do custom install %s\n\twith value=%s\n", action.processname.c_str(), action.functionname.c_str());
    if (!link_.InvokeVoid(action.processname, action.functionname))
      throw CInstDoc::INST_ERROR{link_.LastErrorCode(), "Error custom install " + action.processname};
    progress.StepIt();
  }
}

void PdaInstall::CreateTodayItems(const std::vector<InstallAction>& list, InstallProgress& progress,
                                  const std::string& card) {
  Progress(list, progress);
  for (const auto& action : list) {
    CreateTodayItem(action.todayName, CInstDoc::ExpandPlaceholdersPDA(action.destPath + action.destName, link_, card),
                    doc_.ExpandPlaceholdersPC(action.srcPath + action.srcName), progress);
    progress.StepIt();
  }
}

void PdaInstall::CreateTodayItem(const std::string& name, const std::string& devicePath, const std::string& pcPath,
                                 InstallProgress& progress) {
  DLOG_INFO("Creating today item %s dll=%s", name.c_str(), devicePath.c_str());
  const std::string key = kTodayKey + ("\"" + name + "\"");
  auto reload = [&] {
    if (!link_.InvokeVoid(devicePath, "SetupPDAChanged"))
      throw CInstDoc::INST_ERROR{link_.LastErrorCode(),
                                 "Error calling update function SetupPDAChanged for " + devicePath};
  };
  if (link_.FileExists(devicePath)) {
    if (!link_.DeleteRegKey(HKEY_LOCAL_MACHINE, key))
      DLOG_INFO("could not delete reg key %s ec=%u", key.c_str(), link_.LastErrorCode());
    reload();
    Sleep(todayPauseMs_);
  }
  // An item registered without its library would show a broken entry on the Today screen.
  if (!link_.CopyToPDA(pcPath, devicePath, &progress)) {
    DLOG_ERROR("could not copy today dll %s ec=%u", devicePath.c_str(), link_.LastErrorCode());
    throw CInstDoc::INST_ERROR{link_.LastErrorCode(), Format("File copy (%s) to PDA failed", devicePath)};
  }
  const struct {
    const char* value;
    DWORD type;
    std::string data;
  } values[] = {{"Type", REG_DWORD, "4"}, {"Enabled", REG_DWORD, "1"}, {"Options", REG_DWORD, "0"},
                {"DLL", REG_SZ, devicePath}};
  for (const auto& v : values)
    if (!link_.SetRegValue(HKEY_LOCAL_MACHINE, key, v.value, v.type, v.data))
      throw CInstDoc::INST_ERROR{link_.LastErrorCode(), "Error creating registry key "};
  reload();
}
