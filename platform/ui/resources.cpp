#include "ui/resources.h"

#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/last_error.h"
#include "gdi/bmp_codec.h"
#include "gdi/gdi_api.h"
#include "gdi/gdi_object.h"

namespace platform::ui {
namespace {

struct Resource {
  std::vector<BYTE> bytes;
};

// A name or type as a key: "#<number>" for an integer resource, the upper-cased text
// otherwise, so "#12" and MAKEINTRESOURCE(12) meet.
std::wstring Key(LPCTSTR nameOrType) {
  if (IS_INTRESOURCE(nameOrType)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(nameOrType));
  std::wstring key(nameOrType);
  for (auto& c : key) c = static_cast<wchar_t>(std::towupper(c));
  if (key.size() > 1 && key[0] == L'#') {
    // "#0012" is resource 12.
    std::wstring digits = key.substr(1);
    bool numeric = digits.size() <= 5;
    for (wchar_t c : digits) numeric = numeric && c >= L'0' && c <= L'9';
    if (numeric) return L"#" + std::to_wstring(std::stoul(digits));
  }
  return key;
}

std::mutex gLock;
// type -> name -> data. Entries are never removed, so handles (entry addresses) stay valid.
std::map<std::wstring, std::map<std::wstring, Resource>>& Table() {
  static auto* t = new std::map<std::wstring, std::map<std::wstring, Resource>>;
  return *t;
}

}  // namespace

void RegisterResource(UINT id, LPCTSTR typeName, const void* bytes, size_t size) {
  if (!typeName) return;
  // The drawing layer cannot see the resources: once anything is registered, its bitmap
  // loader reads them from here.
  static std::once_flag loaderInstalled;
  std::call_once(loaderInstalled, [] {
    platform::gdi::SetBitmapResourceLoader([](UINT bitmapId) { return ::LoadBitmap(nullptr, MAKEINTRESOURCE(bitmapId)); });
  });
  Resource r;
  if (bytes && size) r.bytes.assign(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + size);
  std::lock_guard<std::mutex> lock(gLock);
  Table()[Key(typeName)].try_emplace(Key(MAKEINTRESOURCE(id)), std::move(r));
}

}  // namespace platform::ui

using platform::ui::Resource;

HRSRC FindResource(HMODULE, LPCTSTR name, LPCTSTR type) {
  if (!name || !type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(platform::ui::gLock);
  auto& table = platform::ui::Table();
  auto byType = table.find(platform::ui::Key(type));
  if (byType == table.end()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  auto byName = byType->second.find(platform::ui::Key(name));
  if (byName == byType->second.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(&byName->second);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(resource);
}

LPVOID LockResource(HGLOBAL data) {
  if (!data) return nullptr;
  auto* r = static_cast<Resource*>(data);
  // An empty resource still has an address, as natively.
  static BYTE empty = 0;
  return r->bytes.empty() ? &empty : r->bytes.data();
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(reinterpret_cast<Resource*>(resource)->bytes.size());
}

HBITMAP LoadBitmap(HINSTANCE, LPCTSTR name) {
  HRSRC found = FindResource(nullptr, name, RT_BITMAP);
  if (!found) return nullptr;
  return platform::gdi::CreateBitmapFromBmp(LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found));
}

namespace platform::ui {

void RegisterDrawnBitmap(UINT id, SIZE size, const std::function<void(HDC, int, int)>& draw) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP surface = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!surface) return;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, surface);
  draw(dc, size.cx, size.cy);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  const std::vector<BYTE> file =
      gdi::EncodeBmp(DibPixels{size.cx, size.cy, DibPixels::DibStride(size.cx), static_cast<BYTE*>(bits)});
  RegisterResource(id, RT_BITMAP, file.data(), file.size());
  ::DeleteObject(surface);
}

}  // namespace platform::ui
