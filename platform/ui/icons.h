// Icons: small pictures with per-pixel transparency, loaded from icon resources of the
// program or made from bitmaps, drawn into any DC, and put into image lists.
//
// An icon resource (type RT_GROUP_ICON) holds the bytes of an icon file: a directory of
// images of several sizes and colour depths, each a bitmap of twice its height whose upper
// half is the picture and lower half the one-bit transparency mask. LoadIcon picks the
// image nearest to the system's icon size. 32-bit images keep their alpha channel and are
// blended when drawn; the others are opaque where the mask is clear.
//
// Each library of the system carries its own copy of this layer; an icon handle that one
// copy made is drawn by another, since the icon carries everything its drawing needs.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "ui/image_list.h"
#include "ui/resources.h"

#define RT_ICON MAKEINTRESOURCE(3)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x0000
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008

#ifndef ERROR_INVALID_ICON_HANDLE
#define ERROR_INVALID_ICON_HANDLE 1402
#endif

struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;   // one bit per pixel: set (white) where the icon is transparent
  HBITMAP hbmColor;  // the picture; black where the icon is transparent
};
typedef ICONINFO* PICONINFO;

// Icon group resource `name` at the system's icon size (SM_CXICON). The icon is shared:
// the same handle for every load, and DestroyIcon leaves it alone. Null when there is no
// such resource (ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_RESOURCE_TYPE_NOT_FOUND) or its
// bytes are no icon this platform reads (ERROR_INVALID_DATA).
HICON LoadIcon(HINSTANCE instance, LPCTSTR name);
// IMAGE_ICON: icon group resource `name`, the image nearest to cx x cy scaled to that size
// (0: the image's own size, or the system's icon size with LR_DEFAULTSIZE); a new icon the
// caller destroys unless LR_SHARED. IMAGE_BITMAP: as LoadBitmap. Null otherwise.
HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
// A new icon from a colour bitmap and its mask (white: transparent); the bitmaps stay the
// caller's. Null (ERROR_INVALID_PARAMETER) without a colour bitmap or with a mask smaller
// than it.
HICON CreateIconIndirect(PICONINFO info);
// Fills `info` with new copies of the icon's bitmaps, which the caller deletes; icons made
// from resources have their hot spot at their centre.
BOOL GetIconInfo(HICON icon, PICONINFO info);
HICON CopyIcon(HICON icon);
// Destroys an icon the caller made; TRUE and nothing done for a shared one.
BOOL DestroyIcon(HICON icon);
// Draws the icon at its own size with its top-left corner at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Draws the icon scaled to cx x cy (0: its own size; DI_DEFAULTSIZE: the system's icon
// size). DI_NORMAL blends the picture over what is there; DI_IMAGE draws the picture
// alone, transparent pixels black; DI_MASK draws the mask, white where transparent.
// `step` and `flickerFree` are accepted for the callers' sake.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);

// Image lists take icons as images of the list's size, transparent where the icon is.
// `index` -1 adds; otherwise the image at `index` is replaced. The index used, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
// Image `index` as a new icon the caller destroys.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

namespace platform::ui {

// The pixels of an icon, the top row first: colour and opacity (0 transparent, 255 opaque).
struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colour;
  std::vector<BYTE> alpha;
};

// True for a live icon handle, whichever copy of this layer made it.
bool IsIcon(HICON icon);
// The icon's pixels at its own size; false for a handle that is no icon.
bool GetIconPixels(HICON icon, IconPixels& pixels);
// A new icon of these pixels; null for an empty or inconsistent picture.
HICON CreateIconFromPixels(const IconPixels& pixels);

// A new icon that shows `icon` greyed, as for a disabled control: every pixel that is not
// black becomes the grey of its luminance (0.299 red + 0.587 green + 0.114 blue); the
// transparency stays. Null for a handle that is no icon.
HICON CreateGreyedIcon(HICON icon);

// Artwork drawn in code. `draw` paints on a square DC `side` pixels wide (a multiple of
// `size`, large enough for smooth edges) that starts filled with kArtBackground; every pixel
// it leaves in that colour is transparent. The picture is scaled down to `size` x `size`,
// edge pixels partly transparent.
constexpr COLORREF kArtBackground = RGB(255, 0, 255);
HICON RenderIcon(int size, const std::function<void(HDC dc, int side)>& draw);

// Paints artwork in coordinates of 128ths of the side: the fill and the outline stay chosen
// until changed; the DC gets its own pen and brush back, and every one made goes, at the end.
class ArtPainter {
 public:
  ArtPainter(HDC dc, int side);
  ~ArtPainter();
  ArtPainter(const ArtPainter&) = delete;
  ArtPainter& operator=(const ArtPainter&) = delete;

  ArtPainter& Fill(COLORREF colour);
  ArtPainter& Outline(int width, COLORREF colour);  // width in 128ths
  ArtPainter& NoOutline();
  void Polygon(std::initializer_list<POINT> points);
  void Polyline(std::initializer_list<POINT> points);
  void Ellipse(int left, int top, int right, int bottom);
  void Rectangle(int left, int top, int right, int bottom);

 private:
  int At(int v) const { return v * side_ / 128; }
  std::vector<POINT> Scaled(std::initializer_list<POINT> points) const;
  HDC dc_;
  int side_;
  HGDIOBJ oldBrush_;
  HGDIOBJ oldPen_;
  std::vector<HGDIOBJ> made_;
};

// The icon file bytes (a directory and one 32-bit image with its mask per icon) of the
// icons' pixels.
std::vector<BYTE> EncodeIconFile(const std::vector<HICON>& images);
// Registers icon group resource `id` holding these images (one per size).
void RegisterIconResource(UINT id, const std::vector<HICON>& images);
// Registers icon group resource `id` with `draw`'s artwork rendered at each size.
void RegisterDrawnIcon(UINT id, const std::function<void(HDC dc, int side)>& draw, std::initializer_list<int> sizes);

}  // namespace platform::ui
