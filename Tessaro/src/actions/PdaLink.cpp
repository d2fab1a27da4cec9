#include "Tessaro/src/actions/PdaLink.h"

#include <algorithm>
#include <cstring>

#include "Desktop/src/tools/DebugLog.h"
#include "Tessaro/src/actions/InstallProgress.h"
#include "base/codepage.h"
#include "base/error_text.h"
#include "base/last_error.h"
#include "kernel/file_io.h"
#include "kernel/file_ops.h"
#include "kernel/handle.h"
#include "kernel/wait.h"

// The unit its log records name.
#undef DLOG_UNIT
#define DLOG_UNIT "qvrapi"

namespace {

constexpr size_t kMaxWide = 260;
constexpr size_t kInvokeInput = 520;
constexpr HRESULT kCallOk = 0;

// Narrow texts cross the link as UTF-16 of at most 260 characters.
std::wstring Wide(const std::string& text) {
  std::wstring w = platform::AnsiToWide(text);
  if (w.size() >= kMaxWide) w.resize(kMaxWide - 1);
  return w;
}

std::string Narrow(const wchar_t* text) {
  std::string s = platform::WideToAnsi(text ? text : L"");
  if (s.size() > 999) s.resize(999);
  return s;
}

// The temporary name a copy is built under, beside its target.
std::string TemporaryNameFor(const std::string& target) { return target + ".~tmp"; }

}  // namespace

CPdaLink::~CPdaLink() {
  if (init_.heRapiInit) CloseHandle(init_.heRapiInit);
}

bool CPdaLink::Fail() {
  lastError_ = LastError();
  return false;
}

DWORD CPdaLink::LastError() const {
  HRESULT link = CeRapiGetError();
  return link != 0 ? static_cast<DWORD>(link) : CeGetLastError();
}

std::string CPdaLink::FormatSystemError(DWORD code) {
  if (code == 0) return {};
  char buffer[512] = {0};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                           sizeof buffer, nullptr);
  return std::string(buffer, n);
}

bool CPdaLink::Connect(DWORD timeoutMs) {
  if (!rapiInitialised_) {
    if (init_.heRapiInit) {
      CloseHandle(init_.heRapiInit);
      init_.heRapiInit = nullptr;
    }
    init_ = RAPIINIT{sizeof(RAPIINIT), nullptr, 0};
    HRESULT hr = CeRapiInitEx(&init_);
    DLOG_INFO("CeRapiInitEx: %u ms %d %p %d ", timeoutMs, static_cast<int>(hr), init_.heRapiInit,
              static_cast<int>(init_.hrRapiInit));
    if (hr != S_OK) {
      CeRapiUninit();
      rapiInitialised_ = false;
      lastError_ = static_cast<DWORD>(hr);
      return false;
    }
    rapiInitialised_ = true;
  }
  DWORD wait = WaitForSingleObject(init_.heRapiInit, timeoutMs);
  if (wait == WAIT_OBJECT_0) {
    connected_ = true;
    return true;
  }
  lastError_ = LastError();
  const std::string text = FormatSystemError(lastError_);
  const char* what = wait == WAIT_ABANDONED ? "WAIT_ABANDONED" : wait == WAIT_TIMEOUT ? "WAIT_TIMEOUT"
                                                           : wait == WAIT_FAILED    ? "WAIT_FAILED"
                                                                                    : "Other error";
  DLOG_INFO("%s %u - %s", what, lastError_, text.c_str());
  CeRapiUninit();
  rapiInitialised_ = false;
  return false;
}

// The session ends here, so the next Connect starts a new one: waiting on the ended
// session's event would time out for ever.
void CPdaLink::Disconnect() {
  if (rapiInitialised_) CeRapiUninit();
  rapiInitialised_ = false;
}

HRESULT CPdaLink::InvokeWithText(const std::string& text, const std::string& library, const std::string& function,
                                 DWORD* outSize, BYTE** out) {
  BYTE* input = platform::rapi::AllocInvokeBuffer(kInvokeInput);
  std::memset(input, 0, kInvokeInput);
  const std::wstring w = Wide(text);
  for (size_t i = 0; i < w.size() && (i + 1) * 2 < kInvokeInput; ++i) {
    input[i * 2] = static_cast<BYTE>(w[i] & 0xFF);
    input[i * 2 + 1] = static_cast<BYTE>(w[i] >> 8);
  }
  return CeRapiInvoke(Wide(library).c_str(), Wide(function).c_str(), kInvokeInput, input, outSize, out, nullptr, 0);
}

bool CPdaLink::InvokeVoid(const std::string& library, const std::string& function) {
  DWORD outSize = 0;
  BYTE* out = nullptr;
  HRESULT hr = CeRapiInvoke(Wide(library).c_str(), Wide(function).c_str(), 0, nullptr, &outSize, &out, nullptr, 0);
  if (out) platform::rapi::FreeInvokeBuffer(out);
  if (hr != kCallOk) {
    lastError_ = LastError();
    if (lastError_ == 0) lastError_ = static_cast<DWORD>(hr);
    return false;
  }
  return true;
}

bool CPdaLink::InvokeIsProcessRunning(const std::string& program, const std::string& library,
                                      const std::string& function) {
  DWORD outSize = 0;
  BYTE* out = nullptr;
  HRESULT hr = InvokeWithText(program, library, function, &outSize, &out);
  if (out) platform::rapi::FreeInvokeBuffer(out);
  if (hr != 1 && hr != 0) lastError_ = LastError();
  return hr == 1;
}

void CPdaLink::InvokeGetFreeMemory(const std::string& store, const std::string& library,
                                   const std::string& function, DWORD& first, DWORD& second) {
  first = second = 0;
  DWORD outSize = 0;
  BYTE* out = nullptr;
  InvokeWithText(store, library, function, &outSize, &out);
  if (!out) return;
  if (outSize >= 4) std::memcpy(&first, out, 4);
  if (outSize >= 8) std::memcpy(&second, out + 4, 4);
  platform::rapi::FreeInvokeBuffer(out);
}

SYSTEM_INFO CPdaLink::GetSystemInfo() {
  SYSTEM_INFO info{};
  CeGetSystemInfo(&info);
  return info;
}

CEOSVERSIONINFO CPdaLink::GetVersionInfo() {
  CEOSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!CeGetVersionEx(&info)) Fail();
  return info;
}

MEMORYSTATUS CPdaLink::GetMemoryStatus() {
  MEMORYSTATUS status{};
  status.dwLength = sizeof status;
  CeGlobalMemoryStatus(&status);
  return status;
}

std::string CPdaLink::GetDeviceName() {
  HKEY key = nullptr;
  if (CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Ident", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return Fail(), "";
  wchar_t value[kMaxWide] = {0};
  DWORD type = 0, size = sizeof value - sizeof(wchar_t);
  LONG r = CeRegQueryValueEx(key, L"Name", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
  CeRegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_SZ) return {};
  return Narrow(value);
}

std::string CPdaLink::GetSpecialFolder(int folderId) {
  wchar_t path[kMaxWide] = {0};
  if (CeGetSpecialFolderPath(folderId, kMaxWide, path) == 0) return Fail(), "";
  return Narrow(path);
}

bool CPdaLink::FileExists(const std::string& path) {
  CE_FIND_DATA data{};
  HANDLE find = CeFindFirstFile(Wide(path).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return Fail();
  CeFindClose(find);
  return true;
}

CE_FIND_DATA CPdaLink::GetFileInfo(const std::string& path) {
  CE_FIND_DATA data{};
  HANDLE find = CeFindFirstFile(Wide(path).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    Fail();
    return CE_FIND_DATA{};
  }
  CeFindClose(find);
  return data;
}

DWORD CPdaLink::GetFileSize(const std::string& path) {
  CE_FIND_DATA data = GetFileInfo(path);
  return data.nFileSizeLow;
}

bool CPdaLink::DeleteFile(const std::string& path) { return CeDeleteFile(Wide(path).c_str()) ? true : Fail(); }

bool CPdaLink::CreateFolder(const std::string& path) {
  return CeCreateDirectory(Wide(path).c_str(), nullptr) ? true : Fail();
}

bool CPdaLink::FolderExists(const std::string& path, bool create) {
  std::vector<std::string> hits;
  FindInFolder(path, hits, FILE_ATTRIBUTE_DIRECTORY);
  if (hits.size() == 1) return true;
  if (hits.size() > 1) return false;
  return create ? CreateFolder(path) : false;
}

bool CPdaLink::EnsureFolder(const std::string& path) {
  std::string folder = path;
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  for (size_t i = 1; i < folder.size(); ++i)
    if (folder[i] == '\\') CeCreateDirectory(Wide(folder.substr(0, i)).c_str(), nullptr);  // levels may exist
  return FolderExists(folder, true);
}

bool CPdaLink::EnumStorageCards(std::vector<std::string>& cards) {
  cards.clear();
  CE_FIND_DATA data{};
  HANDLE find = CeFindFirstFile(L"\\*.*", &data);
  if (find == INVALID_HANDLE_VALUE) {
    DWORD e = LastError();
    if (e == 0 || e == ERROR_PATH_NOT_FOUND || e == ERROR_NO_MORE_FILES) return true;
    lastError_ = e;
    return false;
  }
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY))
      cards.push_back('\\' + Narrow(data.cFileName));
  } while (CeFindNextFile(find, &data));
  if (!CeFindClose(find)) return Fail();
  return true;
}

bool CPdaLink::FindInFolder(const std::string& pattern, std::vector<std::string>& names, DWORD attributeMask) {
  CE_FIND_DATA data{};
  HANDLE find = CeFindFirstFile(Wide(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return Fail();
  do {
    if (attributeMask == 0 || (data.dwFileAttributes & attributeMask)) names.push_back(Narrow(data.cFileName));
  } while (CeFindNextFile(find, &data));
  CeFindClose(find);
  return true;
}

bool CPdaLink::ListFolders(const std::string& root, std::vector<std::string>& folders, bool recursive) {
  if (!recursive) return true;
  std::vector<std::string> names;
  FindInFolder(root + "\\*.*", names, FILE_ATTRIBUTE_DIRECTORY);
  for (const auto& name : names) {
    if (name == "." || name == "..") continue;
    folders.push_back(root + "\\" + name);
    ListFolders(root + "\\" + name, folders, true);
  }
  return true;
}

bool CPdaLink::FindFiles(const std::string& root, const std::string& mask, std::vector<std::string>& result,
                         bool recursive, DWORD attributeMask) {
  std::vector<std::string> folders{root};
  ListFolders(root, folders, recursive);
  for (const auto& folder : folders) {
    std::vector<std::string> names;
    FindInFolder(folder + "\\" + mask, names, attributeMask);
    for (const auto& name : names) result.push_back(folder + "\\" + name);
  }
  return true;
}

bool CPdaLink::CopyToPDA(const std::string& pcPath, const std::string& devicePath, InstallProgress* progress) {
  lastError_ = 0;
  DLOG_INFO("PDA copy %s tp %s", pcPath.c_str(), devicePath.c_str());
  const std::wstring source = platform::AnsiToWide(pcPath);
  HANDLE in = CreateFile(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) {
    lastError_ = GetLastError();
    DLOG_ERROR("CFileException ec=%u", lastError_);
    DLOG_ERROR("end copy retVal=%d", 0);
    return false;
  }
  const DWORD size = ::GetFileSize(in, nullptr);
  if (progress) {
    progress->Show();
    if (blockProgress_) {
      progress->SetRange(1, static_cast<int>(size / kBlockSize + 5));
      progress->SetPos(1);
    }
  }
  const std::wstring target = Wide(devicePath);
  const std::wstring temporary = Wide(TemporaryNameFor(devicePath));
  HANDLE out = CeCreateFile(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    Fail();
    DLOG_ERROR("while copy %u", lastError_);
    CloseHandle(in);
    DLOG_ERROR("end copy retVal=%d", 0);
    return false;
  }
  std::vector<char> block(kBlockSize);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, block.data(), kBlockSize, &got, nullptr)) {
      lastError_ = GetLastError();
      DLOG_ERROR("CFileException ec=%u", lastError_);
      break;
    }
    if (got == 0) break;
    DWORD written = 0;
    if (!CeWriteFile(out, block.data(), got, &written, nullptr) || written < got) {
      Fail();
      if (lastError_ == 0) lastError_ = ERROR_WRITE_FAULT;
      DLOG_ERROR("CeWriteFile while copy %u", lastError_);
      break;
    }
    if (progress) {
      if (blockProgress_)
        progress->StepIt();
      else
        progress->SetPos(progress->GetPos() + static_cast<int>(got));
      if (progress->IsCancelled()) {
        lastError_ = kUserBreak;
        DLOG_ERROR("Userbreak while copy %u", lastError_);
        break;
      }
    }
  }
  CloseHandle(in);
  if (!CeCloseHandle(out) && lastError_ == 0) Fail();
  if (lastError_ == 0) {
    // The complete copy replaces the old file; until then the old one stays as it was.
    if (CeDeleteFile(target.c_str()) == FALSE && LastError() != ERROR_FILE_NOT_FOUND) {
      Fail();
      DLOG_ERROR("File delete (%s) to PDA failed", devicePath.c_str());
    } else if (!CeMoveFile(temporary.c_str(), target.c_str())) {
      Fail();
    }
  }
  if (lastError_ != 0) {
    const DWORD keep = lastError_;
    CeDeleteFile(temporary.c_str());
    lastError_ = keep;
    DLOG_ERROR("end copy retVal=%d", 0);
    return false;
  }
  DLOG_ERROR("end copy retVal=%d", 1);
  return true;
}

bool CPdaLink::CopyFromPDA(const std::string& devicePath, const std::string& pcPath, InstallProgress* progress) {
  lastError_ = 0;
  DLOG_INFO("PDA copy %s tp %s", devicePath.c_str(), pcPath.c_str());
  HANDLE in = CeCreateFile(Wide(devicePath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) {
    Fail();
    DLOG_ERROR("while copy %u", lastError_);
    return false;
  }
  const DWORD size = GetFileInfo(devicePath).nFileSizeLow;
  if (progress) {
    progress->Show();
    if (blockProgress_) {
      progress->SetRange(1, static_cast<int>(size / kBlockSize + 5));
      progress->SetPos(1);
    }
  }
  const std::wstring target = platform::AnsiToWide(pcPath);
  const std::wstring temporary = platform::AnsiToWide(TemporaryNameFor(pcPath));
  HANDLE out = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    lastError_ = GetLastError();
    CeCloseHandle(in);
    DLOG_ERROR("CFileException ec=%u", lastError_);
    return false;
  }
  std::vector<char> block(kBlockSize);
  for (;;) {
    DWORD got = 0;
    if (!CeReadFile(in, block.data(), kBlockSize, &got, nullptr)) {
      Fail();
      break;
    }
    if (got == 0) break;
    DWORD written = 0;
    if (!WriteFile(out, block.data(), got, &written, nullptr) || written < got) {
      lastError_ = GetLastError();
      DLOG_ERROR("CFileException ec=%u", lastError_);
      break;
    }
    if (progress) {
      if (blockProgress_)
        progress->StepIt();
      else
        progress->SetPos(progress->GetPos() + static_cast<int>(got));
      if (progress->IsCancelled()) {
        lastError_ = kUserBreak;
        DLOG_ERROR("Userbreak while copy %u", lastError_);
        break;
      }
    }
  }
  CeCloseHandle(in);
  if (!CloseHandle(out) && lastError_ == 0) lastError_ = GetLastError();
  if (lastError_ == 0) {
    if (!::DeleteFile(target.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
      lastError_ = GetLastError();
    else if (!MoveFile(temporary.c_str(), target.c_str()))
      lastError_ = GetLastError();
  }
  if (lastError_ != 0) {
    ::DeleteFile(temporary.c_str());
    DLOG_ERROR("end copy retVal=%d", 0);
    return false;
  }
  DLOG_ERROR("end copy retVal=%d", 1);
  return true;
}

bool CPdaLink::SetRegValue(HKEY root, const std::string& key, const std::string& valueName, DWORD type,
                           const std::string& value) {
  HKEY handle = nullptr;
  const std::wstring wkey = Wide(key);
  if (CeRegOpenKeyEx(root, wkey.c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) {
    DWORD disposition = 0;
    wchar_t keyClass[] = L"REG_SZ";
    LONG r = CeRegCreateKeyEx(root, wkey.c_str(), 0, keyClass, 0, KEY_ALL_ACCESS, nullptr, &handle, &disposition);
    if (r != ERROR_SUCCESS) {
      lastError_ = static_cast<DWORD>(r);
      return false;
    }
  }
  LONG r = ERROR_SUCCESS;
  const std::wstring name = Wide(valueName);
  if (type == REG_SZ) {
    const std::wstring text = Wide(value);
    r = CeRegSetValueEx(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  } else if (type == REG_DWORD) {
    const DWORD number = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
    r = CeRegSetValueEx(handle, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  }
  LONG closed = CeRegCloseKey(handle);
  if (r != ERROR_SUCCESS) lastError_ = static_cast<DWORD>(r);
  else if (closed != ERROR_SUCCESS) lastError_ = static_cast<DWORD>(closed);
  return r == ERROR_SUCCESS && closed == ERROR_SUCCESS;
}

bool CPdaLink::DeleteRegKey(HKEY root, const std::string& key) {
  LONG r = CeRegDeleteKey(root, Wide(key).c_str());
  if (r != ERROR_SUCCESS) lastError_ = static_cast<DWORD>(r);
  return r == ERROR_SUCCESS;
}

bool CPdaLink::CreateShortcut(const std::string& linkPath, const std::string& target) {
  std::wstring link = Wide(linkPath), to = Wide(target);
  return CeSHCreateShortcut(link.data(), to.data()) == 1 ? true : Fail();
}

bool CPdaLink::StartProcess(const std::string& program, const std::string& arguments) {
  PROCESS_INFORMATION info{};
  BOOL ok = CeCreateProcess(Wide(program).c_str(), Wide(arguments).c_str(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, nullptr, &info);
  if (ok != 1) return Fail();
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return true;
}

PdaConnectionMonitor::Event PdaConnectionMonitor::Poll(DWORD timeoutMs) {
  if (up_) {
    if (CeRapiGetError() == S_OK) return Event::None;
    up_ = false;  // the device went away: end the session so a return starts a new one
    link_.Disconnect();
    return Event::Disconnected;
  }
  if (!link_.Connect(timeoutMs)) return Event::None;
  up_ = true;
  const bool again = everUp_;
  everUp_ = true;
  return again ? Event::Reconnected : Event::Connected;
}
