// The remote API to the Pocket PC, as the installer uses it. "The connected device" is a
// device folder (platform/kernel's device folder with its registry file): a folder in
// tests, a mounted device folder for a user. Every path is a device path ("\Windows\x")
// and goes through the pocket namespace, so a path that would leave the device folder
// ("..", a host path) is refused with ERROR_BAD_PATHNAME, like any other bad path.
//
// The calls answer as the native ones do: FALSE / INVALID_HANDLE_VALUE / an error code,
// with the device's last error readable through CeGetLastError. CeRapiGetError answers
// the link's own error: E_FAIL (and the call does nothing) while no session is up.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "kernel/file_io.h"
#include "kernel/file_types.h"
#include "kernel/handle.h"
#include "kernel/process.h"
#include "kernel/registry.h"

#define CERAPI_E_ALREADYINITIALIZED static_cast<HRESULT>(0x80041001u)

typedef WIN32_FIND_DATA CE_FIND_DATA;
typedef CE_FIND_DATA* LPCE_FIND_DATA;

// The session record: the event becomes signalled once the device is reached.
struct RAPIINIT {
  DWORD cbSize;  // sizeof(RAPIINIT)
  HANDLE heRapiInit;
  HRESULT hrRapiInit;
};

struct CEOSVERSIONINFO {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
typedef CEOSVERSIONINFO* LPCEOSVERSIONINFO;

struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;
#define PROCESSOR_ARCHITECTURE_ARM 5

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  DWORD dwTotalPhys;
  DWORD dwAvailPhys;
  DWORD dwTotalPageFile;
  DWORD dwAvailPageFile;
  DWORD dwTotalVirtual;
  DWORD dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;

#define VER_PLATFORM_WIN32_CE 3

// Shell folders of the device that CeGetSpecialFolderPath knows.
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_FAVORITES 0x0006
#define CSIDL_STARTUP 0x0007
#define CSIDL_RECENT 0x0008
#define CSIDL_STARTMENU 0x000b
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FONTS 0x0014

// Session.
HRESULT CeRapiInitEx(RAPIINIT* init);
HRESULT CeRapiInit();
HRESULT CeRapiUninit();
HRESULT CeRapiGetError();
DWORD CeGetLastError();

// Calls a function of a library on the device. The library and function name pick one
// of the device-side functions the emulation knows (platform::rapi::SetInvokeHandler);
// `input` is released by the call (the caller allocated it with LocalAlloc-like new[]
// through platform::rapi::AllocInvokeBuffer); output, when any, is allocated the same way
// and the caller releases it with platform::rapi::FreeInvokeBuffer.
HRESULT CeRapiInvoke(LPCWSTR dllPath, LPCWSTR functionName, DWORD cbInput, BYTE* input, DWORD* cbOutput,
                     BYTE** output, void* stream, DWORD reserved);

// Files and folders. A storage with a configured free-space figure ("free.<storage>" in the
// device configuration) fills up: every byte written through the link is taken from that
// figure, and a write that does not fit fails with ERROR_DISK_FULL, writing nothing.
HANDLE CeCreateFile(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                    DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL CeReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL CeWriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
BOOL CeCloseHandle(HANDLE object);
HANDLE CeFindFirstFile(LPCWSTR fileName, LPCE_FIND_DATA findData);
BOOL CeFindNextFile(HANDLE find, LPCE_FIND_DATA findData);
BOOL CeFindClose(HANDLE find);
BOOL CeCreateDirectory(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL CeDeleteFile(LPCWSTR fileName);
// Renames a file or folder; fails (ERROR_ALREADY_EXISTS) when the new name exists.
BOOL CeMoveFile(LPCWSTR existingFileName, LPCWSTR newFileName);

// Registry of the device (its registry file); the root keys are the HKEY_* constants.
LONG CeRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LONG CeRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM desired,
                      LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG CeRegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG CeRegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG CeRegDeleteKey(HKEY key, LPCWSTR subKey);
LONG CeRegCloseKey(HKEY key);

// Processes, shortcuts, shell folders, device information.
BOOL CeCreateProcess(LPCWSTR applicationName, LPCWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                     BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPWSTR currentDirectory,
                     LPSTARTUPINFO startupInfo, LPPROCESS_INFORMATION processInformation);
BOOL CeSHCreateShortcut(LPWSTR shortcut, LPWSTR target);
DWORD CeGetSpecialFolderPath(int folder, DWORD bufferLength, LPWSTR buffer);
void CeGlobalMemoryStatus(LPMEMORYSTATUS status);
void CeGetSystemInfo(LPSYSTEM_INFO info);
BOOL CeGetVersionEx(LPCEOSVERSIONINFO info);

namespace platform::rapi {

// Plugs the device in: the device folder becomes the connected device and every waiting
// session's event is signalled. FALSE when the folder does not exist.
BOOL ConnectDevice(const std::filesystem::path& deviceFolder);
// Unplugs it: later calls fail with E_FAIL until the next ConnectDevice.
void DisconnectDevice();
bool IsDeviceConnected();

// A device-side library function for CeRapiInvoke: input bytes in, output bytes out,
// the function's result as the call's HRESULT.
using InvokeHandler = std::function<HRESULT(const std::vector<BYTE>& input, std::vector<BYTE>& output)>;
// Library names compare by file name without regard to case ("\Windows\x.dll" and
// "x.dll" are the same library); an empty handler removes the function.
void SetInvokeHandler(const std::wstring& library, const std::wstring& function, InvokeHandler handler);
BYTE* AllocInvokeBuffer(DWORD size);
void FreeInvokeBuffer(BYTE* buffer);

}  // namespace platform::rapi
