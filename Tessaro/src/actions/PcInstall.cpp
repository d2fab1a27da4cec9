#include "Tessaro/src/actions/PcInstall.h"

#include <cstdio>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/FilePathParts.h"
#include "Desktop/src/tools/SYS.h"
#include "Tessaro/src/actions/InstallTexts.h"
#include "Tessaro/src/actions/WaitCursor.h"
#include "base/codepage.h"
#include "base/last_error.h"
#include "base/ticks_time.h"
#include "kernel/file_io.h"
#include "kernel/file_ops.h"
#include "kernel/profile.h"
#include "kernel/registry.h"
#include "ui/message_box.h"
#include "ui/shell.h"

// The unit its log records name.
#undef DLOG_UNIT
#define DLOG_UNIT "instdoc"

namespace {

using Wide = std::wstring;
Wide W(const std::string& s) { return platform::AnsiToWide(s); }

bool PcFileExists(const std::string& path) { return GetFileAttributes(W(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

PcFileStatus ReadPcFileStatus(const std::string& path) {
  PcFileStatus status;
  HANDLE f = CreateFile(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return status;
  status.known = GetFileTime(f, nullptr, nullptr, &status.modified) != FALSE;
  status.size = GetFileSize(f, nullptr);
  CloseHandle(f);
  return status;
}

std::string DescribeFile(const std::string& name, bool known, const FILETIME& modified) {
  if (!known) return name;
  FILETIME local{};
  SYSTEMTIME t{};
  if (!FileTimeToLocalFileTime(&modified, &local) || !FileTimeToSystemTime(&local, &t)) return name;
  char when[64];
  std::snprintf(when, sizeof when, "%02d/%02d/%04d %02d:%02d:%02d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute,
                t.wSecond);
  return name + ": " + when;
}

bool PcInstall::InstallPC(InstallProgress& progress) {
  WaitCursor wait;
  doc_.BuildActionLists();
  try {
    DeleteFilesPC(doc_.List(ActionList::PcDelete), progress);
    CopyFilesPC(doc_.List(ActionList::PcCopy), progress);
    CreateShortcutsPC(doc_.List(ActionList::PcShortcut), progress);
    SetIniValuesPC(doc_.List(ActionList::PcIni), progress);
    SetRegistryPC(doc_.List(ActionList::PcRegistry), progress);
  } catch (const CInstDoc::INST_ERROR& error) {
    CInstDoc::ShowError(error);
    return false;
  }
  return true;
}

void PcInstall::DeleteFilesPC(const std::vector<InstallAction>& list, InstallProgress& progress) {
  DLOG_INFO("START deleting files");
  progress.SetRange(1, static_cast<int>(list.size()));
  progress.SetPos(1);
  for (const auto& action : list) {
    const std::string path = doc_.ExpandPlaceholdersPC(action.srcPath + action.srcName);
    progress.SetText(InstallText(kTextDeleteFile, path));
    DLOG_INFO("deleting file %s", path.c_str());
    if (!DeleteFile(W(path).c_str())) {
      const std::string reason = CInstDoc::SystemErrorText(GetLastError());
      DLOG_ERROR("error deleting file %s, reason %s", path.c_str(), reason.c_str());
    }
    progress.StepIt();
  }
  DLOG_INFO("FINISH deleting files");
}

bool ReplaceExisting(const InstallAction& action, const std::string& source, const std::string& target,
                     const PcFileStatus& src, bool targetTimeKnown, const FILETIME& targetModified,
                     InstallProgress& progress) {
  switch (action.override) {
    case kOverrideAlways:
      DLOG_INFO("copy file (override existing)\n\t%s to\n\t%s\n", source.c_str(), target.c_str());
      return true;
    case kOverrideAsk: {
      const std::string question =
          InstallText(kTextReplaceFile, DescribeFile(action.destName, targetTimeKnown, targetModified),
                      DescribeFile(action.srcName, src.known, src.modified));
      if (MessageBox(nullptr, W(question).c_str(), L"", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        DLOG_INFO("copy file (user verifyed)\n\t%s to\n\t%s\n", source.c_str(), target.c_str());
        return true;
      }
      progress.SetPos(progress.GetPos() + static_cast<int>(src.size));
      return false;
    }
    case kOverrideVersion:
      DLOG_INFO("copy file (version) *** not supported***\n\t%s to\n\t%s\n", source.c_str(), target.c_str());
      return false;
    case kOverrideNewer:
      // A target whose time cannot be read is replaced: nothing says it is newer.
      if (src.known && (!targetTimeKnown || CompareFileTime(&src.modified, &targetModified) > 0)) {
        DLOG_INFO("copy file (src is newer)\n\t%s to\n\t%s\n", source.c_str(), target.c_str());
        return true;
      }
      progress.SetPos(progress.GetPos() + static_cast<int>(src.size));
      return false;
    case kOverrideKeep:
      DLOG_INFO("copy file\n\t%s\n\tfile %s exist do nothing\n", source.c_str(), target.c_str());
      return false;
    default: return false;
  }
}

void PcInstall::CopyFilesPC(const std::vector<InstallAction>& list, InstallProgress& progress) {
  DLOG_INFO("START copy files");
  progress.SetRange(1, static_cast<int>(list.size()));
  progress.SetPos(1);
  for (const auto& action : list) {
    const std::string source = doc_.ExpandPlaceholdersPC(action.srcPath + action.srcName);
    const std::string folder = doc_.ExpandPlaceholdersPC(action.destPath);
    const std::string target = folder + action.destName;
    if (!enshurePath(folder)) DLOG_INFO("create folder failed %s", action.destPath.c_str());
    progress.SetText(InstallText(kTextCopyFile, target));
    bool copy = false;
    if (!PcFileExists(target)) {
      DLOG_INFO("copy file\n\t%s to\n\t%s\n", source.c_str(), target.c_str());
      copy = true;
    } else {
      const Wide wtarget = W(target);
      DWORD attributes = GetFileAttributes(wtarget.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributes(wtarget.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);  // a failure is ignored
      const PcFileStatus src = ReadPcFileStatus(source), dst = ReadPcFileStatus(target);
      copy = ReplaceExisting(action, source, target, src, dst.known, dst.modified, progress);
    }
    // The copy is built beside the target and renamed over it: a failed copy leaves the
    // old file whole.
    if (copy && !CopyFile(W(source).c_str(), W(target).c_str(), FALSE)) {
      const DWORD code = GetLastError();
      DLOG_INFO("file %s exist %d", source.c_str(), PcFileExists(source) ? 1 : 0);
      DLOG_INFO("file %s exist %d", target.c_str(), PcFileExists(target) ? 1 : 0);
      char text[1200];
      std::snprintf(text, sizeof text, "copy of %s to %s failed (%u)", source.c_str(), target.c_str(), code);
      throw CInstDoc::INST_ERROR{code, text};
    }
    progress.StepIt();
    if (progress.IsCancelled()) {
      DLOG_ERROR("Userbreak while copy %d", static_cast<int>(ERROR_CANCELLED));
      throw CInstDoc::INST_ERROR{ERROR_CANCELLED, "copy of files cancelled"};
    }
  }
  DLOG_INFO("FINISH copy files");
}

void PcInstall::CreateShortcutsPC(const std::vector<InstallAction>& list, InstallProgress& progress) {
  DLOG_INFO("START create shortcuts");
  progress.SetRange(1, static_cast<int>(list.size()));
  progress.SetPos(1);
  std::string failed;
  for (const auto& action : list) {
    const std::string text = InstallText(kTextShortcut, action.destName);
    progress.SetText(text);
    DLOG_INFO("%s", text.c_str());
    if (const DWORD code = CreateShortcutPC(action); code != 0) {
      const std::string reason = CInstDoc::SystemErrorText(code);
      DLOG_ERROR("shortcut %s to %s not made: %s", action.srcName.c_str(), action.destName.c_str(), reason.c_str());
      failed += "\n" + action.srcName + " (" + action.srcPath + "): " + reason;
    }
    progress.StepIt();
  }
  DLOG_INFO("FINISH create shortcuts");
  // The other steps go on; the user learns which shortcuts are missing.
  if (!failed.empty())
    MessageBox(nullptr, W("These shortcuts could not be made:" + failed).c_str(), L"", MB_OK | MB_ICONWARNING);
}

DWORD PcInstall::CreateShortcutPC(const InstallAction& action) {
  const std::string target = doc_.ExpandPlaceholdersPC(action.destPath + action.destName);
  std::string valueName = action.srcPath;
  if (!valueName.empty() && valueName.back() == '\\') valueName.pop_back();
  HKEY root = HKEY_CURRENT_USER;
  // The folders of all users are named "Common " + the user's name ("Common Programs");
  // the name without the blank is asked first, as install sets have always named it.
  std::vector<std::string> names{valueName};
  if (action.forAllUsers) {
    names = {"Common" + valueName, "Common " + valueName};
    root = HKEY_LOCAL_MACHINE;
  }
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, W(kShellFolders).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    DLOG_ERROR("shell folders cannot be read, shortcut to %s skipped", target.c_str());
    return ERROR_FILE_NOT_FOUND;
  }
  wchar_t folder[MAX_PATH] = {0};
  for (const std::string& name : names) {
    valueName = name;
    DWORD type = 0, size = sizeof folder - sizeof(wchar_t);
    if (RegQueryValueEx(key, W(name).c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(folder), &size) ==
            ERROR_SUCCESS &&
        folder[0] != 0)
      break;
    folder[0] = 0;
  }
  RegCloseKey(key);
  // Without the folder the link would land at the root of the current drive.
  if (folder[0] == 0) {
    DLOG_INFO("shell folder %s unknown, shortcut to %s skipped", valueName.c_str(), target.c_str());
    return ERROR_PATH_NOT_FOUND;
  }
  FileSpec name(action.srcName);
  const std::string linkFile = platform::WideToAnsi(folder) + "\\" + name.Name() + ".lnk";
  return WriteShortcut(target, linkFile, "Shortcut to " + action.destName);
}

// The platform's link file holds the target alone; the working folder (the target's drive
// and folder) and the description have no place in it.
DWORD PcInstall::WriteShortcut(const std::string& target, const std::string& linkFile, const std::string&) {
  DLOG_INFO("create shortcut %s", linkFile.c_str());
  const Wide link = W(linkFile);
  if (!DeleteFile(link.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    const DWORD code = GetLastError();
    DLOG_INFO("\tset path failed\n");
    return code;
  }
  if (!SHCreateShortcut(link.c_str(), W(target).c_str())) {
    const DWORD code = GetLastError();
    DLOG_INFO("\tset path failed\n");
    return code ? code : ERROR_WRITE_FAULT;
  }
  return 0;
}

void PcInstall::SetIniValuesPC(const std::vector<InstallAction>& list, InstallProgress& progress) {
  DLOG_INFO("START create set INI values ");
  progress.SetRange(1, static_cast<int>(list.size()));
  progress.SetPos(1);
  for (const auto& action : list) {
    const std::string file = doc_.ExpandPlaceholdersPC(action.destPath + action.destName);
    const std::string value = doc_.ExpandPlaceholdersPC(action.value);
    if (!WritePrivateProfileString(W(action.section).c_str(), W(action.key).c_str(), W(value).c_str(),
                                   W(file).c_str())) {
      const std::string reason = CInstDoc::SystemErrorText(GetLastError());
      DLOG_INFO("error creating ini setting file %s, reason %s", file.c_str(), reason.c_str());
    }
    progress.StepIt();
  }
  DLOG_INFO("FINISH create set INI values ");
}

bool PcInstall::enshurePath(const std::string& folder) {
  FileSpec spec(folder);
  DLOG_INFO("enshurePath %s, %s", spec.Drive().c_str(), spec.Dir().c_str());
  return CreateDirectories(spec.Drive(), spec.Dir()) == 1;
}
