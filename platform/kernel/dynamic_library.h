// Loading plug-ins and language libraries. A library is a host shared object; the native
// file name is kept as it is ("x.dll", "us.lan" are shared objects under those names), and
// the exports are plain extern "C" names. A name with a folder goes through the path
// translation; a bare name is looked for next to the running program, then in the plug-in
// folder. "coredll.dll" is built in: the handheld's system library, of which the programs
// only look up entries that have nothing to do on this host. So is "rapi.dll" on the
// desktop, the handheld link's library, while the desktop has that software (drives.conf).
#pragma once

#include <filesystem>
#include <string>

#include "base/wintypes.h"

// The generic function pointer: callers cast it to the entry's real type. It returns void
// rather than an integer so that such casts compile cleanly with every warning enabled.
typedef void (*FARPROC)();

namespace platform {

// The host folder searched for bare library names after the program's own folder.
void SetPlugInFolder(const std::filesystem::path& hostFolder);
// The host loader's text for this thread's last failed LoadLibrary or GetProcAddress, for
// the log; empty when the last one succeeded.
std::string LastLibraryErrorText();

}  // namespace platform

// NULL with ERROR_MOD_NOT_FOUND when no such library exists or the host cannot load it
// (LastLibraryErrorText says why), or the path translation's error for a refused path.
// Loading a library again returns the same handle and counts one more reference.
HMODULE LoadLibrary(LPCTSTR fileName);
// NULL with ERROR_PROC_NOT_FOUND for an unknown name. Ordinals (values below 0x10000 in
// place of a name) are not exported by our libraries and fail the same way.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Drops one reference; the library is unloaded with the last one.
BOOL FreeLibrary(HMODULE module);
// The handle of a library that is already loaded (compared by file name, ignoring case),
// without adding a reference; NULL means the running program itself.
HMODULE GetModuleHandle(LPCTSTR moduleName);
// The file of a loaded library, or of the running program for NULL: a path of the
// process's namespace when the file lies inside its folders (the device folder, or a
// drive's folder on the desktop), else the host path.
// Returns the characters written without the terminator; when the buffer is too small the
// text is cut, terminated, and ERROR_INSUFFICIENT_BUFFER is set with size as the result.
DWORD GetModuleFileName(HMODULE module, LPTSTR fileName, DWORD size);
