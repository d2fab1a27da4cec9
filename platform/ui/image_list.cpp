// Image lists keep their pixels in memory; drawing sets the unmasked pixels one by one,
// which is plenty for the 16 and 24 pixel images the programs use.
#include "ui/image_list.h"

#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "gdi/gdi_api.h"
#include "gdi/gdi_object.h"
#include "ui/icons.h"

struct HIMAGELIST__ {
  int cx = 0;
  int cy = 0;
  bool masked = false;
  struct Image {
    std::vector<COLORREF> pixels;  // cx * cy, top row first
    std::vector<bool> transparent;
    std::vector<BYTE> alpha;  // images from icons: their opacity, blended when drawn
  };
  std::vector<Image> images;
};

namespace {

// Never destroyed, so image lists held by static objects may still go away at exit.
std::mutex& ListsLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::set<HIMAGELIST>& Lists() {
  static auto* lists = new std::set<HIMAGELIST>;
  return *lists;
}
// Shared lists (the system image list) that no owner may destroy.
std::set<HIMAGELIST>& Permanent() {
  static auto* lists = new std::set<HIMAGELIST>;
  return *lists;
}

bool Live(HIMAGELIST list) {
  std::lock_guard<std::mutex> lock(ListsLock());
  return list && Lists().count(list) != 0;
}

bool SizeOf(HBITMAP bitmap, int& width, int& height) {
  BITMAP bm{};
  if (!bitmap || GetObject(bitmap, sizeof bm, &bm) == 0) return false;
  width = bm.bmWidth;
  height = bm.bmHeight;
  return width > 0 && height > 0;
}

// Adds the images of `image`; a pixel is transparent where `isTransparent` says so.
template <class Test>
int AddImages(HIMAGELIST list, HBITMAP image, Test isTransparent) {
  int width = 0, height = 0;
  if (!Live(list) || !SizeOf(image, width, height) || width < list->cx) return -1;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, image);
  const int first = static_cast<int>(list->images.size());
  for (int n = 0; n < width / list->cx; ++n) {
    HIMAGELIST__::Image img;
    img.pixels.resize(static_cast<size_t>(list->cx * list->cy));
    img.transparent.resize(img.pixels.size());
    for (int y = 0; y < list->cy; ++y)
      for (int x = 0; x < list->cx; ++x) {
        const size_t at = static_cast<size_t>(y * list->cx + x);
        const int sx = n * list->cx + x;
        img.pixels[at] = y < height ? GetPixel(dc, sx, y) : RGB(0, 0, 0);
        img.transparent[at] = list->masked && (y >= height || isTransparent(sx, y, img.pixels[at]));
      }
    list->images.push_back(std::move(img));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto* list = new HIMAGELIST__;
  list->cx = cx;
  list->cy = cy;
  list->masked = (flags & ILC_MASK) != 0;
  std::lock_guard<std::mutex> lock(ListsLock());
  Lists().insert(list);
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  {
    std::lock_guard<std::mutex> lock(ListsLock());
    if (!list || Permanent().count(list) || Lists().erase(list) == 0) return FALSE;
  }
  delete list;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  if (!mask) return AddImages(list, image, [](int, int, COLORREF) { return false; });
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(maskDc, mask);
  int first = AddImages(list, image, [&](int x, int y, COLORREF) {
    return (GetPixel(maskDc, x, y) & 0xFFFFFF) != 0;
  });
  SelectObject(maskDc, old);
  DeleteDC(maskDc);
  return first;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF transparent) {
  return AddImages(list, image, [&](int, int, COLORREF c) { return (c & 0xFFFFFF) == (transparent & 0xFFFFFF); });
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  if (!Live(list) || index < 0 || index >= static_cast<int>(list->images.size()) || !dc) return FALSE;
  const auto& img = list->images[static_cast<size_t>(index)];
  const bool maskOnly = (style & ILD_MASK) != 0;
  for (int py = 0; py < list->cy; ++py)
    for (int px = 0; px < list->cx; ++px) {
      const size_t at = static_cast<size_t>(py * list->cx + px);
      if (maskOnly) {
        SetPixel(dc, x + px, y + py, img.transparent[at] ? RGB(255, 255, 255) : RGB(0, 0, 0));
      } else if (!img.alpha.empty() && img.alpha[at] != 255) {
        const int a = img.alpha[at];
        const COLORREF under = a ? GetPixel(dc, x + px, y + py) : CLR_INVALID;
        if (under == CLR_INVALID) continue;
        const COLORREF c = img.pixels[at];
        auto mix = [a](int over, int back) { return static_cast<BYTE>((over * a + back * (255 - a) + 127) / 255); };
        SetPixel(dc, x + px, y + py, RGB(mix(GetRValue(c), GetRValue(under)), mix(GetGValue(c), GetGValue(under)),
                                         mix(GetBValue(c), GetBValue(under))));
      } else if (!img.transparent[at]) {
        SetPixel(dc, x + px, y + py, img.pixels[at]);
      }
    }
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  return Live(list) ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!Live(list) || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (!Live(list)) return FALSE;
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

HIMAGELIST ImageList_LoadBitmap(HMODULE, UINT id, int cx, int grow, COLORREF mask) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(id)) return nullptr;
  int width = 0, height = 0;
  if (!SizeOf(static_cast<HBITMAP>(bitmap.m_hObject), width, height)) return nullptr;
  HIMAGELIST list = ImageList_Create(cx, height, mask == CLR_NONE ? ILC_COLOR : ILC_MASK, 0, grow);
  int added = mask == CLR_NONE ? ImageList_Add(list, static_cast<HBITMAP>(bitmap.m_hObject), nullptr)
                               : ImageList_AddMasked(list, static_cast<HBITMAP>(bitmap.m_hObject), mask);
  if (added < 0) {
    ImageList_Destroy(list);
    return nullptr;
  }
  return list;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  platform::ui::IconPixels pixels;
  if (!Live(list) || index < -1 || index >= static_cast<int>(list->images.size()) ||
      !platform::ui::GetIconPixels(icon, pixels))
    return -1;
  // The icon at the list's size, the nearest source pixel for each.
  HIMAGELIST__::Image img;
  const size_t n = static_cast<size_t>(list->cx * list->cy);
  img.pixels.resize(n);
  img.transparent.resize(n);
  img.alpha.resize(n);
  for (int y = 0; y < list->cy; ++y)
    for (int x = 0; x < list->cx; ++x) {
      const size_t from = static_cast<size_t>(y * pixels.height / list->cy) * pixels.width + x * pixels.width / list->cx;
      const size_t at = static_cast<size_t>(y * list->cx + x);
      img.pixels[at] = pixels.colour[from];
      img.alpha[at] = pixels.alpha[from];
      img.transparent[at] = pixels.alpha[from] == 0;
    }
  if (index == -1) {
    list->images.push_back(std::move(img));
    return static_cast<int>(list->images.size()) - 1;
  }
  list->images[static_cast<size_t>(index)] = std::move(img);
  return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  if (!Live(list) || index < 0 || index >= static_cast<int>(list->images.size())) return nullptr;
  const auto& img = list->images[static_cast<size_t>(index)];
  platform::ui::IconPixels pixels;
  pixels.width = list->cx;
  pixels.height = list->cy;
  pixels.colour = img.pixels;
  for (size_t at = 0; at < img.pixels.size(); ++at)
    pixels.alpha.push_back(!img.alpha.empty() ? img.alpha[at] : img.transparent[at] ? 0 : 255);
  return platform::ui::CreateIconFromPixels(pixels);
}

namespace platform::ui {

void MakeImageListPermanent(HIMAGELIST list) {
  std::lock_guard<std::mutex> lock(ListsLock());
  if (list && Lists().count(list)) Permanent().insert(list);
}

bool IsImageList(HIMAGELIST list) { return Live(list); }
}  // namespace platform::ui
