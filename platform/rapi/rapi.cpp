// The remote API over a device folder: each call runs the kernel's own call in the pocket
// namespace, so the device's files, registry and programs are the device folder's.
#include "rapi/rapi.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <optional>

#include "base/last_error.h"
#include "kernel/device_folder.h"
#include "kernel/event.h"
#include "kernel/file_ops.h"
#include "kernel/find_files.h"
#include "kernel/free_space.h"
#include "kernel/path_namespace.h"

namespace platform::rapi {
namespace {

// Emulates a remote device link by running the kernel's own calls against a device folder. One
// mutex-guarded record holds the link: whether a device is plugged in, whether a session is open,
// the events still waiting, the invoke handlers and the storage of each tracked write handle. A
// typical call asks Ready, enters the pocket namespace and passes its arguments on, while calls
// that close handles skip Ready. Ready needs both ConnectDevice and an initialised session;
// CeRapiInitEx may come before the device, CeRapiInit may not.
struct LinkState {
  std::mutex lock;
  bool connected = false;
  bool initialised = false;
  // Borrowed handles: the caller of CeRapiInitEx owns them and must keep them open until
  // ConnectDevice or CeRapiUninit empties this list.
  std::vector<HANDLE> waiting;  // session events to signal when the device comes
  // Keyed by lower-case library file name and by function name, whose case must match exactly.
  std::map<std::pair<std::wstring, std::wstring>, InvokeHandler> handlers;
  // Filled by CeCreateFile for GENERIC_WRITE handles and emptied by CeCloseHandle, so CeWriteFile
  // can find which free-space figure to charge.
  std::map<HANDLE, std::wstring> writeVolumes;  // open files and the storage they are on
};

LinkState& Link() {
  static LinkState state;
  return state;
}

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

std::wstring LibraryKey(const std::wstring& path) {
  // Both "\Windows\INSTALLHELPER.DLL" and "installHelper.dll" become "installhelper.dll", so a
  // handler is found whatever folder the caller names.
  size_t slash = path.find_last_of(L"\\/");
  return Lower(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// Whether a call may reach the device; sets the device's last error when it may not.
bool Ready() {
  // The mutex is not recursive, so a caller must not hold it here. The answer is a snapshot: the
  // device may be unplugged right after.
  std::lock_guard<std::mutex> g(Link().lock);
  if (Link().connected && Link().initialised) return true;
  SetLastError(ERROR_NOT_READY);
  return false;
}

// Maps a key to the pocket registry's root where RegistryRootOf finds one; otherwise the key
// passes through unchanged. When owned comes back true the caller must close the returned key
// after use.
HKEY DeviceKey(HKEY key, bool& owned) {
  owned = false;
  HKEY root = RegistryRootOf(PathNamespace::Pocket, key);
  if (root) owned = true;
  return root ? root : key;
}

// The storage a device path lies on: "\" + a storage card's name, or "\" (main memory).
std::wstring VolumeOf(const std::wstring& path) {
  size_t start = path.find_first_not_of(L"\\/");
  if (start == std::wstring::npos) return L"\\";
  size_t end = path.find_first_of(L"\\/", start);
  std::wstring first = Lower(path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
  // With a card named "SD", "\sd\a.bin" gives "\SD": the card's own spelling is returned, so the
  // result matches the free-space key. A bare "\sd" has no further separator and counts as an
  // entry in main memory.
  for (const auto& card : StorageCardNames())
    if (Lower(card) == first && end != std::wstring::npos) return L"\\" + card;
  return L"\\";
}

}  // namespace

BOOL ConnectDevice(const std::filesystem::path& deviceFolder) {
  // A refused folder returns before the link record is touched, so waiting sessions stay waiting.
  if (!SetDeviceRoot(deviceFolder)) return FALSE;
  std::lock_guard<std::mutex> g(Link().lock);
  Link().connected = true;
  for (HANDLE e : Link().waiting) SetEvent(e);
  // Each event is signalled once and then forgotten, since its owner may close it as soon as the
  // wait ends.
  Link().waiting.clear();
  return TRUE;
}

// The session flag, handlers and write volumes stay, so a later ConnectDevice resumes an open
// session without another init.
void DisconnectDevice() {
  std::lock_guard<std::mutex> g(Link().lock);
  Link().connected = false;
}

bool IsDeviceConnected() {
  std::lock_guard<std::mutex> g(Link().lock);
  return Link().connected;
}

void SetInvokeHandler(const std::wstring& library, const std::wstring& function, InvokeHandler handler) {
  std::lock_guard<std::mutex> g(Link().lock);
  auto key = std::make_pair(LibraryKey(library), function);
  if (handler)
    Link().handlers[key] = std::move(handler);
  else
    Link().handlers.erase(key);
}

// A zero size still yields one byte, and the trailing parentheses zero the block. It must be
// released with delete[], as FreeInvokeBuffer does.
BYTE* AllocInvokeBuffer(DWORD size) { return new BYTE[size ? size : 1](); }
void FreeInvokeBuffer(BYTE* buffer) { delete[] buffer; }

}  // namespace platform::rapi

using platform::NamespaceScope;
using platform::PathNamespace;
namespace rapi = platform::rapi;

HRESULT CeRapiInitEx(RAPIINIT* init) {
  if (!init || init->cbSize != sizeof(RAPIINIT)) return E_INVALIDARG;
  auto& link = rapi::Link();
  std::lock_guard<std::mutex> g(link.lock);
  if (link.initialised) return CERAPI_E_ALREADYINITIALIZED;
  // Manual reset, so the event stays signalled for every later wait; it starts signalled when the
  // device is already there.
  init->heRapiInit = CreateEvent(nullptr, TRUE, link.connected, nullptr);
  init->hrRapiInit = S_OK;
  if (!init->heRapiInit) return E_FAIL;
  // Queued under the same lock that ConnectDevice takes, so a device cannot arrive unnoticed
  // between the event's creation and this line.
  if (!link.connected) link.waiting.push_back(init->heRapiInit);
  link.initialised = true;
  return S_OK;
}

HRESULT CeRapiInit() {
  auto& link = rapi::Link();
  std::lock_guard<std::mutex> g(link.lock);
  if (link.initialised) return CERAPI_E_ALREADYINITIALIZED;
  // There is no event to wait on here, so a missing device is a failure and no session is opened.
  if (!link.connected) return E_FAIL;
  link.initialised = true;
  return S_OK;
}

HRESULT CeRapiUninit() {
  auto& link = rapi::Link();
  std::lock_guard<std::mutex> g(link.lock);
  if (!link.initialised) return E_FAIL;
  link.initialised = false;
  link.waiting.clear();  // the caller closes its event
  return S_OK;
}

HRESULT CeRapiGetError() {
  auto& link = rapi::Link();
  std::lock_guard<std::mutex> g(link.lock);
  // Unlike Ready, this leaves the last error as it was.
  return link.connected && link.initialised ? S_OK : E_FAIL;
}

DWORD CeGetLastError() { return GetLastError(); }

HRESULT CeRapiInvoke(LPCWSTR dllPath, LPCWSTR functionName, DWORD cbInput, BYTE* input, DWORD* cbOutput,
                     BYTE** output, void* stream, DWORD) {
  // The bytes are copied before the buffer is released below. A null input counts as empty,
  // whatever cbInput says.
  std::vector<BYTE> in(input, input + (input ? cbInput : 0));
  rapi::FreeInvokeBuffer(input);  // the call owns the input, whatever happens
  // Cleared before the checks, so every early return leaves the caller with a zero length and a
  // null pointer.
  if (cbOutput) *cbOutput = 0;
  if (output) *output = nullptr;
  if (stream) return E_INVALIDARG;  // only the block mode is offered
  if (!dllPath || !functionName) return E_INVALIDARG;
  if (!rapi::Ready()) return E_FAIL;
  // The handler is copied under the lock but run after it is released; a handler that made a
  // remote call would otherwise deadlock in Ready.
  rapi::InvokeHandler handler;
  {
    auto& link = rapi::Link();
    std::lock_guard<std::mutex> g(link.lock);
    auto it = link.handlers.find({rapi::LibraryKey(dllPath), functionName});
    if (it != link.handlers.end()) handler = it->second;
  }
  if (!handler) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    // The Win32 code wrapped as an HRESULT: 127 becomes 0x8007007F.
    return static_cast<HRESULT>(0x80070000u | ERROR_PROC_NOT_FOUND);
  }
  std::vector<BYTE> out;
  HRESULT hr = handler(in, out);
  // Output is handed over whatever hr says, but only when both output pointers are given;
  // otherwise it is dropped.
  if (!out.empty() && cbOutput && output) {
    *output = rapi::AllocInvokeBuffer(static_cast<DWORD>(out.size()));
    std::copy(out.begin(), out.end(), *output);
    *cbOutput = static_cast<DWORD>(out.size());
  }
  return hr;
}

HANDLE CeCreateFile(LPCWSTR fileName, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                    DWORD flags, HANDLE templateFile) {
  if (!rapi::Ready()) return INVALID_HANDLE_VALUE;
  NamespaceScope scope(PathNamespace::Pocket);
  HANDLE h = CreateFile(fileName, access, share, security, disposition, flags, templateFile);
  if (h != INVALID_HANDLE_VALUE && (access & GENERIC_WRITE) && fileName) {
    std::lock_guard<std::mutex> g(rapi::Link().lock);
    // Assignment replaces an entry left under the same handle value. The volume is fixed at open,
    // so cards named later do not affect this handle.
    rapi::Link().writeVolumes[h] = rapi::VolumeOf(fileName);
  }
  return h;
}

BOOL CeReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  if (!rapi::Ready()) return FALSE;
  return ReadFile(file, buffer, toRead, read, overlapped);
}

BOOL CeWriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
  if (!rapi::Ready()) return FALSE;
  std::wstring volume;
  {
    std::lock_guard<std::mutex> g(rapi::Link().lock);
    auto it = rapi::Link().writeVolumes.find(file);
    if (it != rapi::Link().writeVolumes.end()) volume = it->second;
  }
  std::optional<ULONGLONG> free;
  // VolumeOf never returns an empty string, so empty means an untracked handle. No figure means no
  // limit is applied.
  if (!volume.empty()) free = platform::FreeSpaceOverride(PathNamespace::Pocket, volume);
  // All or nothing: with 10 bytes free, a write of 8 leaves 2, a write of 3 then fails with a
  // count of 0, and a write of 2 still fits and leaves 0.
  if (free && toWrite > *free) {
    if (written) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  BOOL ok = WriteFile(file, buffer, toWrite, written, overlapped);
  if (ok && free && written) platform::SetFreeSpaceOverride(PathNamespace::Pocket, volume, *free - *written);
  return ok;
}

BOOL CeCloseHandle(HANDLE object) {
  {
    // Erased before closing: once closed, the value could be reissued to another thread's
    // CeCreateFile, whose new entry would then be lost. Untracked handles pass through harmlessly.
    std::lock_guard<std::mutex> g(rapi::Link().lock);
    rapi::Link().writeVolumes.erase(object);
  }
  return CloseHandle(object);
}

HANDLE CeFindFirstFile(LPCWSTR fileName, LPCE_FIND_DATA findData) {
  if (!rapi::Ready()) return INVALID_HANDLE_VALUE;
  NamespaceScope scope(PathNamespace::Pocket);
  return FindFirstFile(fileName, findData);
}

BOOL CeFindNextFile(HANDLE find, LPCE_FIND_DATA findData) {
  if (!rapi::Ready()) return FALSE;
  NamespaceScope scope(PathNamespace::Pocket);
  return FindNextFile(find, findData);
}

// Needs no session, so a search can still be closed after the device is unplugged.
BOOL CeFindClose(HANDLE find) { return FindClose(find); }

BOOL CeCreateDirectory(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security) {
  if (!rapi::Ready()) return FALSE;
  NamespaceScope scope(PathNamespace::Pocket);
  return CreateDirectory(pathName, security);
}

BOOL CeDeleteFile(LPCWSTR fileName) {
  if (!rapi::Ready()) return FALSE;
  NamespaceScope scope(PathNamespace::Pocket);
  return DeleteFile(fileName);
}

BOOL CeMoveFile(LPCWSTR existingFileName, LPCWSTR newFileName) {
  if (!rapi::Ready()) return FALSE;
  NamespaceScope scope(PathNamespace::Pocket);
  return MoveFile(existingFileName, newFileName);
}

LONG CeRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
  // Registry calls return the error code itself, though Ready has set the last error too.
  if (!rapi::Ready()) return ERROR_NOT_READY;
  NamespaceScope scope(PathNamespace::Pocket);
  bool owned;
  HKEY k = rapi::DeviceKey(key, owned);
  LONG r = RegOpenKeyEx(k, subKey, options, desired, result);
  // Only the temporary root is closed, and only after the open has used it; a key passed in by the
  // caller stays open.
  if (owned) RegCloseKey(k);
  return r;
}

LONG CeRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM desired,
                      LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
  if (!rapi::Ready()) return ERROR_NOT_READY;
  NamespaceScope scope(PathNamespace::Pocket);
  bool owned;
  HKEY k = rapi::DeviceKey(key, owned);
  LONG r = RegCreateKeyEx(k, subKey, reserved, keyClass, options, desired, security, result, disposition);
  if (owned) RegCloseKey(k);
  return r;
}

LONG CeRegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (!rapi::Ready()) return ERROR_NOT_READY;
  NamespaceScope scope(PathNamespace::Pocket);
  return RegQueryValueEx(key, valueName, reserved, type, data, size);
}

LONG CeRegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  if (!rapi::Ready()) return ERROR_NOT_READY;
  NamespaceScope scope(PathNamespace::Pocket);
  return RegSetValueEx(key, valueName, reserved, type, data, size);
}

LONG CeRegDeleteKey(HKEY key, LPCWSTR subKey) {
  if (!rapi::Ready()) return ERROR_NOT_READY;
  NamespaceScope scope(PathNamespace::Pocket);
  bool owned;
  HKEY k = rapi::DeviceKey(key, owned);
  LONG r = RegDeleteKey(k, subKey);
  if (owned) RegCloseKey(k);
  return r;
}

LONG CeRegCloseKey(HKEY key) {
  NamespaceScope scope(PathNamespace::Pocket);
  return RegCloseKey(key);
}

BOOL CeCreateProcess(LPCWSTR applicationName, LPCWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                     BOOL, DWORD creationFlags, LPVOID, LPWSTR, LPSTARTUPINFO, LPPROCESS_INFORMATION info) {
  if (!rapi::Ready()) return FALSE;
  NamespaceScope scope(PathNamespace::Pocket);
  // A writable copy, because CreateProcess may modify its command line. A null command line
  // becomes an empty one.
  std::wstring args = commandLine ? commandLine : L"";
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcess(applicationName, args.data(), nullptr, nullptr, FALSE, creationFlags, nullptr, nullptr,
                          nullptr, &pi);
  if (ok && info) {
    *info = pi;
  } else if (ok) {
    // Without an info record nobody else could close these handles, so they are released here;
    // otherwise they belong to the caller.
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  return ok;
}

// A shortcut file of the device: the length of the target text, "#", the target.
BOOL CeSHCreateShortcut(LPWSTR shortcut, LPWSTR target) {
  if (!rapi::Ready()) return FALSE;
  if (!shortcut || !target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  NamespaceScope scope(PathNamespace::Pocket);
  std::wstring t = target;
  // The quotes count towards the length: "\qv Prog\qv_conn.exe" has 20 characters, so the file
  // starts with "22#".
  if (t.find(L' ') != std::wstring::npos) t = L"\"" + t + L"\"";
  std::string bytes = std::to_string(t.size()) + "#";
  // One byte per character, with "?" for those from 0x100 up, so the length written above is also
  // the byte count of the target.
  for (wchar_t c : t) bytes += c < 0x100 ? static_cast<char>(c) : '?';
  // CREATE_NEW fails on an existing shortcut, so the clean-up below can only delete a file made by
  // this call.
  HANDLE f = CreateFile(shortcut, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  // Saved now because closing and deleting may overwrite it before the caller reads it.
  DWORD err = GetLastError();
  CloseHandle(f);
  if (!ok) {
    DeleteFile(shortcut);
    SetLastError(err);
  }
  return ok;
}

DWORD CeGetSpecialFolderPath(int folder, DWORD bufferLength, LPWSTR buffer) {
  if (!rapi::Ready()) return 0;
  static const std::map<int, const wchar_t*> kFolders = {
      {CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
      {CSIDL_PERSONAL, L"\\My Documents"},
      {CSIDL_FAVORITES, L"\\Windows\\Favorites"},
      {CSIDL_STARTUP, L"\\Windows\\StartUp"},
      {CSIDL_RECENT, L"\\Windows\\Recent"},
      {CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
      {CSIDL_DESKTOPDIRECTORY, L"\\Windows\\Desktop"},
      {CSIDL_FONTS, L"\\Windows\\Fonts"},
  };
  auto it = kFolders.find(folder);
  if (it == kFolders.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring path = it->second;
  // The terminator needs room too: the 28 characters of the CSIDL_PROGRAMS path need a buffer of
  // at least 29, yet the return value is 28.
  if (!buffer || bufferLength <= path.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}

// The device reports its storage: the free space of the device folder's file system as
// its memory, capped at what a 32-bit field holds.
void CeGlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (!status) return;
  *status = MEMORYSTATUS{};
  status->dwLength = sizeof(MEMORYSTATUS);
  // Without a session the caller still gets a zeroed record with its length set.
  if (!rapi::Ready()) return;
  std::error_code ec;
  auto space = std::filesystem::space(platform::DeviceRoot(), ec);
  auto cap = [](uintmax_t v) { return static_cast<DWORD>(std::min<uintmax_t>(v, 0x7FFFFFFFu)); };
  if (!ec) {
    status->dwTotalPhys = cap(space.capacity);
    status->dwAvailPhys = cap(space.available);
    // Worked out from the uncapped sizes: capacity 1000 with 250 available gives 100 - 25 = 75
    // percent. A zero capacity would otherwise divide by zero.
    status->dwMemoryLoad = space.capacity ? static_cast<DWORD>(100 - space.available * 100 / space.capacity) : 0;
  }
  status->dwTotalVirtual = 32u << 20;
  status->dwAvailVirtual = 32u << 20;
}

// Answers with fixed values and needs no session; fields not set below stay zero.
void CeGetSystemInfo(LPSYSTEM_INFO info) {
  if (!info) return;
  *info = SYSTEM_INFO{};
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM;
  info->dwPageSize = 4096;
  info->dwNumberOfProcessors = 1;
  info->dwProcessorType = 2577;  // StrongARM
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 4;
}

BOOL CeGetVersionEx(LPCEOSVERSIONINFO info) {
  // Checked before the session, so a record of the wrong size gives ERROR_INVALID_PARAMETER even
  // with no device.
  if (!info || info->dwOSVersionInfoSize != sizeof(CEOSVERSIONINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!rapi::Ready()) return FALSE;
  info->dwMajorVersion = 4;
  info->dwMinorVersion = 20;
  info->dwBuildNumber = 1081;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  info->szCSDVersion[0] = 0;
  return TRUE;
}
