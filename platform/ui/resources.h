// Typed resources of the program's resource module as C++ data: the program registers each
// resource (identifier, type name, bytes) at start-up, and the native calls find, size, load
// and lock it. The bytes belong to the module for the rest of the run; nobody frees them.
#pragma once

#include <cstddef>
#include <functional>

#include "base/wintypes.h"
#include "gdi/gdi_types.h"

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814
#endif
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
// The type of bitmap resources: the bytes of a bitmap file, with or without its 14-byte
// "BM" header.
#define RT_BITMAP MAKEINTRESOURCE(2)

typedef struct HRSRC__* HRSRC;
typedef void* HGLOBAL;

// Names and types are either MAKEINTRESOURCE values or texts; texts compare without regard
// to case, and "#123" names the same resource as MAKEINTRESOURCE(123). The module handle is
// ignored: there is one resource module, the program. nullptr (ERROR_RESOURCE_NAME_NOT_FOUND
// or ERROR_RESOURCE_TYPE_NOT_FOUND) when nothing is registered under that name and type.
HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
// The resource's data handle; nullptr for a null resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The first byte of the data (valid for the rest of the run); nullptr for a null handle.
LPVOID LockResource(HGLOBAL data);
// Size of the data in bytes; 0 for a null resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// A new 24-bit bitmap decoded from bitmap resource `name` (type RT_BITMAP); the caller
// deletes it. Null when there is no such resource (ERROR_RESOURCE_NAME_NOT_FOUND or
// ERROR_RESOURCE_TYPE_NOT_FOUND) or its bytes are no bitmap this platform reads
// (ERROR_INVALID_DATA). CBitmap::LoadBitmap comes here too.
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);

namespace platform::ui {

// Registers a copy of `size` bytes as resource `id` of type `typeName` (MAKEINTRESOURCE
// values allowed). A resource that is already registered keeps its first data, so pointers
// handed out stay valid.
void RegisterResource(UINT id, LPCTSTR typeName, const void* bytes, size_t size);

// Runs `draw` (device context, width, height) on a fresh 24-bit surface of `size` and
// registers the picture as bitmap resource `id` (type RT_BITMAP): pictures that a program
// draws as its own artwork are then loaded like every other bitmap resource.
void RegisterDrawnBitmap(UINT id, SIZE size, const std::function<void(HDC, int, int)>& draw);

}  // namespace platform::ui
