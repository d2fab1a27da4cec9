// The system image list is drawn once per size into a strip of images on a magenta
// background, which becomes each image's mask.
#include "ui/file_icons.h"

#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "kernel/file_ops.h"
#include "kernel/file_types.h"

namespace platform::ui {
namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// Draws in a 16-unit grid scaled to the icon size.
class IconPainter {
 public:
  IconPainter(HDC dc, int left, int size) : dc_(dc), left_(left), k_(size / 16) {}

  void Box(int x0, int y0, int x1, int y1, COLORREF fill, COLORREF edge) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
    Rectangle(dc_, left_ + x0 * k_, y0 * k_, left_ + x1 * k_, y1 * k_);
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  void Shape(std::initializer_list<POINT> points, COLORREF fill, COLORREF edge) {
    std::vector<POINT> p;
    for (POINT q : points) p.push_back(POINT{left_ + q.x * k_, q.y * k_});
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
    Polygon(dc_, p.data(), static_cast<int>(p.size()));
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  void Lines(int x0, int x1, int y0, int y1, int step, COLORREF colour) {
    for (int y = y0; y < y1; y += step) Box(x0, y, x1, y + 1, colour, colour);
  }

  void Paper(COLORREF corner) {
    Shape({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, RGB(255, 255, 255), RGB(64, 64, 64));
    Shape({{10, 1}, {10, 4}, {13, 4}}, corner, RGB(64, 64, 64));
  }
  void Draw(SystemIcon icon) {
    const COLORREF ink = RGB(64, 64, 64);
    switch (icon) {
      case kIconDocument: Paper(RGB(192, 192, 192)); break;
      case kIconText:
        Paper(RGB(192, 192, 192));
        Lines(5, 11, 6, 14, 2, RGB(0, 0, 160));
        break;
      case kIconFolder:
        Shape({{1, 3}, {6, 3}, {7, 5}, {15, 5}, {15, 14}, {1, 14}}, RGB(240, 200, 80), RGB(128, 96, 0));
        break;
      case kIconFolderOpen:
        Shape({{1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 14}, {1, 14}}, RGB(200, 160, 50), RGB(128, 96, 0));
        Shape({{3, 8}, {16, 8}, {13, 14}, {1, 14}}, RGB(250, 220, 120), RGB(128, 96, 0));
        break;
      case kIconProgram:
        Box(1, 2, 15, 14, RGB(255, 255, 255), ink);
        Box(1, 2, 15, 5, RGB(0, 0, 160), RGB(0, 0, 160));
        Box(4, 7, 12, 12, RGB(192, 192, 192), ink);
        break;
      case kIconPicture:
        Box(1, 2, 15, 14, RGB(120, 190, 255), ink);
        Shape({{2, 13}, {6, 7}, {9, 11}, {11, 9}, {14, 13}}, RGB(40, 150, 40), RGB(40, 150, 40));
        Box(11, 4, 13, 6, RGB(255, 220, 0), RGB(255, 220, 0));
        break;
      case kIconFlight:
        Paper(RGB(192, 192, 192));
        Shape({{4, 9}, {12, 9}, {12, 10}, {4, 10}}, RGB(200, 0, 0), RGB(200, 0, 0));
        Shape({{7, 7}, {9, 7}, {9, 13}, {7, 13}}, RGB(200, 0, 0), RGB(200, 0, 0));
        break;
      case kIconDrive:
        Box(1, 5, 15, 12, RGB(192, 192, 192), ink);
        Box(11, 9, 13, 10, RGB(0, 200, 0), RGB(0, 200, 0));
        break;
      case kSystemIconCount: break;
    }
  }

 private:
  HDC dc_;
  int left_;
  int k_;
};

HIMAGELIST BuildList(int size) {
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kSystemIconCount, 4);
  if (!list) return nullptr;
  HBITMAP strip = gdi::CreateDib24(size * kSystemIconCount, size);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  HBRUSH key = CreateSolidBrush(kKey);
  RECT all{0, 0, size * kSystemIconCount, size};
  FillRect(dc, &all, key);
  DeleteObject(key);
  for (int i = 0; i < kSystemIconCount; ++i) IconPainter(dc, i * size, size).Draw(static_cast<SystemIcon>(i));
  SelectObject(dc, old);
  DeleteDC(dc);
  ImageList_AddMasked(list, strip, kKey);
  DeleteObject(strip);
  MakeImageListPermanent(list);
  return list;
}

std::wstring LowerExtension(const std::wstring& name) {
  const size_t slash = name.find_last_of(L"\\/");
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring();
  std::wstring ext = name.substr(dot + 1);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  return ext;
}

// A drive or storage root: "C:\", "\" or "".
bool IsRoot(const std::wstring& path) {
  return path.empty() || path == L"\\" || (path.size() == 3 && path[1] == L':' && path[2] == L'\\');
}

}  // namespace

HIMAGELIST SystemImageList(bool small) {
  static std::once_flag once[2];
  static HIMAGELIST lists[2] = {};
  const int i = small ? 0 : 1;
  std::call_once(once[i], [i] { lists[i] = BuildList(i == 0 ? 16 : 32); });
  return lists[i];
}

SystemIcon IconOfFileName(const std::wstring& name) {
  const std::wstring ext = LowerExtension(name);
  if (ext == L"txt" || ext == L"ini" || ext == L"log" || ext == L"xml" || ext == L"cfg") return kIconText;
  if (ext == L"exe" || ext == L"dll" || ext == L"cab" || ext == L"lnk") return kIconProgram;
  if (ext == L"bmp" || ext == L"png" || ext == L"jpg" || ext == L"jpeg" || ext == L"gif") return kIconPicture;
  if (ext == L"igc") return kIconFlight;
  return kIconDocument;
}

}  // namespace platform::ui

DWORD_PTR SHGetFileInfo(LPCTSTR path, DWORD fileAttributes, SHFILEINFO* info, UINT size, UINT flags) {
  using namespace platform::ui;
  const bool writes = (flags & (SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_DISPLAYNAME | SHGFI_TYPENAME |
                                SHGFI_ATTRIBUTES)) != 0;
  if (!path || (writes && (!info || size < sizeof(SHFILEINFO)))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::wstring name(path);
  DWORD attributes = fileAttributes;
  if (!(flags & SHGFI_USEFILEATTRIBUTES)) {
    attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) attributes = IsRoot(name) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  }
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  SystemIcon icon = folder ? ((flags & SHGFI_OPENICON) ? kIconFolderOpen : kIconFolder) : IconOfFileName(name);
  if (folder && name.size() == 3 && name[1] == L':') icon = kIconDrive;
  if (!info) return 1;
  info->hIcon = nullptr;
  info->iIcon = icon;
  info->dwAttributes = attributes;
  if (flags & SHGFI_DISPLAYNAME) {
    const size_t slash = name.find_last_of(L"\\/");
    std::wstring display = slash == std::wstring::npos || slash + 1 == name.size() ? name : name.substr(slash + 1);
    std::wcsncpy(info->szDisplayName, display.c_str(), MAX_PATH - 1);
    info->szDisplayName[MAX_PATH - 1] = 0;
  }
  if (flags & SHGFI_TYPENAME) {
    std::wstring type = folder ? L"Folder" : L"File";
    const std::wstring ext = LowerExtension(name);
    if (!folder && !ext.empty()) {
      std::wstring upper = ext;
      for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
      type = upper + L" File";
    }
    std::wcsncpy(info->szTypeName, type.c_str(), 79);
    info->szTypeName[79] = 0;
  }
  if (flags & SHGFI_SYSICONINDEX) return reinterpret_cast<DWORD_PTR>(SystemImageList(flags & SHGFI_SMALLICON));
  return 1;
}
