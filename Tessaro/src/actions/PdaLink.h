// The installer's only way to the Pocket PC: the remote API, wrapped for single-byte texts
// (Windows-1252; every text crosses the link as UTF-16). Failing calls return false (or an
// empty text) and leave the code in LastErrorCode(); callers build their messages from it.
//
// Copies to and from the device never leave half a file: the new contents go to a
// temporary name beside the target and replace it only when complete, so a full device,
// a cancel or a device pulled away mid-copy leaves the old file (or none) in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessaro/src/PdaFolderSource.h"
#include "rapi/rapi.h"

class InstallProgress;

class CPdaLink : public PdaFolderSource {
 public:
  static constexpr DWORD kBlockSize = 40960;
  static constexpr DWORD kUserBreak = 1223;  // the system's code for a cancelled operation

  CPdaLink() = default;
  ~CPdaLink() override;
  CPdaLink(const CPdaLink&) = delete;
  CPdaLink& operator=(const CPdaLink&) = delete;

  // Starts the remote session (once) and waits up to `timeoutMs` for the device.
  bool Connect(DWORD timeoutMs);
  // Ends the session; the flags stay as they are.
  void Disconnect();
  bool IsConnected() const { return connected_; }
  bool IsInitialised() const { return rapiInitialised_; }
  // The link's own error when it has one, else the device's last error.
  DWORD LastError() const;
  DWORD LastErrorCode() const { return lastError_; }
  void SetLastErrorCode(DWORD code) { lastError_ = code; }
  static std::string FormatSystemError(DWORD code);

  // Calls into device libraries.
  bool InvokeVoid(const std::string& library, const std::string& function);
  bool InvokeIsProcessRunning(const std::string& program, const std::string& library, const std::string& function);
  void InvokeGetFreeMemory(const std::string& store, const std::string& library, const std::string& function,
                           DWORD& first, DWORD& second);

  // Device information.
  SYSTEM_INFO GetSystemInfo();
  CEOSVERSIONINFO GetVersionInfo();
  MEMORYSTATUS GetMemoryStatus();
  DWORD GetAvailPhys() { return GetMemoryStatus().dwAvailPhys; }
  std::string GetDeviceName();
  std::string GetSpecialFolder(int folderId);
  bool GetSpecialFolder(int csidl, std::string& folder) override {
    folder = GetSpecialFolder(csidl);
    return !folder.empty();
  }

  // Files and folders on the device.
  bool FileExists(const std::string& path);
  CE_FIND_DATA GetFileInfo(const std::string& path);
  DWORD GetFileSize(const std::string& path);
  bool DeleteFile(const std::string& path);
  bool CreateFolder(const std::string& path);
  bool FolderExists(const std::string& path, bool create);
  bool EnsureFolder(const std::string& path);
  bool EnumStorageCards(std::vector<std::string>& cards);
  bool FindInFolder(const std::string& pattern, std::vector<std::string>& names, DWORD attributeMask);
  bool ListFolders(const std::string& root, std::vector<std::string>& folders, bool recursive);
  bool FindFiles(const std::string& root, const std::string& mask, std::vector<std::string>& result, bool recursive,
                 DWORD attributeMask);
  bool CopyToPDA(const std::string& pcPath, const std::string& devicePath, InstallProgress* progress);
  bool CopyFromPDA(const std::string& devicePath, const std::string& pcPath, InstallProgress* progress);

  // Registry, shortcuts, processes.
  bool SetRegValue(HKEY root, const std::string& key, const std::string& valueName, DWORD type,
                   const std::string& value);
  bool DeleteRegKey(HKEY root, const std::string& key);
  bool CreateShortcut(const std::string& linkPath, const std::string& target);
  bool StartProcess(const std::string& program, const std::string& arguments);

 private:
  bool Fail();  // stores LastError(); returns false
  // Invokes with a zero-filled 520-byte input holding `text` as UTF-16.
  HRESULT InvokeWithText(const std::string& text, const std::string& library, const std::string& function,
                         DWORD* outSize, BYTE** out);

  bool connected_ = false;
  bool blockProgress_ = true;
  DWORD lastError_ = 0;
  bool rapiInitialised_ = false;
  RAPIINIT init_{sizeof(RAPIINIT), nullptr, 0};
};

// Watches the link for the device coming and going (the device page polls it once a
// second): the first contact, a loss and each return are reported once each.
class PdaConnectionMonitor {
 public:
  enum class Event { None, Connected, Disconnected, Reconnected };
  explicit PdaConnectionMonitor(CPdaLink& link) : link_(link) {}
  // Looks once; waits at most `timeoutMs` for an absent device.
  Event Poll(DWORD timeoutMs = 0);
  bool DeviceUp() const { return up_; }

 private:
  CPdaLink& link_;
  bool up_ = false;
  bool everUp_ = false;
};
