// Version resources: the version block a program or library carries (fixed file information
// and named texts such as "FileVersion"), in the native binary layout, and the native calls
// that read it.
//
// A program registers its block as resource 1 of type RT_VERSION (RegisterVersionResource).
// A library carries its block in the export "SorvaneVersionResource" (SORVANE_VERSION_EXPORT),
// since each library keeps its own resources: GetFileVersionInfo of a library's name loads
// the library and asks that export.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/resources.h"

#define RT_VERSION MAKEINTRESOURCE(16)
#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VOS_NT_WINDOWS32 0x00040004u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// The size GetFileVersionInfo needs for the module's block (more than the block: the texts
// are kept a second time in the program's character width), 0 when the module carries none
// (ERROR_RESOURCE_TYPE_NOT_FOUND) or cannot be loaded. `fileName` null or the running
// program's file name: the program's own block. `handle` is set to 0.
DWORD GetFileVersionInfoSize(LPCTSTR fileName, LPDWORD handle);
// Copies the block into `data` (`length` bytes, as GetFileVersionInfoSize said).
BOOL GetFileVersionInfo(LPCTSTR fileName, DWORD handle, DWORD length, LPVOID data);
// "\" gives the VS_FIXEDFILEINFO; "\VarFileInfo\Translation" the (language, code page)
// pairs; "\StringFileInfo\<lang><cp>\<name>" the text (a TCHAR string, `length` counting
// its characters with the terminator). FALSE when the block holds no such value.
BOOL VerQueryValue(LPCVOID block, LPCTSTR subBlock, LPVOID* buffer, UINT* length);

namespace platform::ui {

struct VersionResource {
  WORD fileVersion[4] = {1, 0, 0, 0};
  WORD productVersion[4] = {1, 0, 0, 0};
  DWORD fileType = VFT_APP;
  WORD language = 0x0409;
  WORD codePage = 1252;
  std::vector<std::pair<std::wstring, std::wstring>> strings;  // "FileVersion", "ProductName", ...
};

// The block in the native binary layout (16-bit characters, 32-bit alignment).
std::vector<BYTE> BuildVersionBlock(const VersionResource& resource);
// Whether the file name (its last part, without regard to case) is the running program's.
bool IsRunningProgram(LPCTSTR fileName);
// Registers the running program's block (resource 1 of type RT_VERSION).
void RegisterVersionResource(const VersionResource& resource);

}  // namespace platform::ui

// Defines the export through which a library hands its version block to the hosts that load
// it: `resource` is an expression of type platform::ui::VersionResource.
#define SORVANE_VERSION_EXPORT(resource)                                                              \
  extern "C" __attribute__((visibility("default"))) const void* SorvaneVersionResource(DWORD* size) { \
    static const std::vector<BYTE> block = platform::ui::BuildVersionBlock(resource);                 \
    if (size) *size = static_cast<DWORD>(block.size());                                               \
    return block.data();                                                                              \
  }
