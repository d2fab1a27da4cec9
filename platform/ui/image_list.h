// Image lists: rows of equally sized images with an optional transparency mask, drawn by
// index into any DC. List views, headers and tree views draw their images from them.
#pragma once

#include "ui/window_api.h"

typedef struct HIMAGELIST__* HIMAGELIST;

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010

#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

// `flags` ILC_MASK keeps a mask per image; `grow` is accepted for the callers' sake (the
// list grows as needed). Null for a size of zero or less.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds the images a bitmap holds side by side (its width / cx of them); `mask` is a
// monochrome bitmap of the same size whose set (white) pixels are transparent, or null.
// Answers the index of the first image added, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The same, with every pixel of colour `transparent` made transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF transparent);
// Draws image `index` with its top-left corner at (x, y); ILD_TRANSPARENT (or a list with
// masks) leaves the masked pixels alone. FALSE for a null list or an index out of range.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Removes image `index` (-1: all of them).
BOOL ImageList_Remove(HIMAGELIST list, int index);
// Loads bitmap resource `id` into a new list of images `cx` wide, with `mask` as the
// transparent colour (CLR_NONE: no mask).
HIMAGELIST ImageList_LoadBitmap(HMODULE module, UINT id, int cx, int grow, COLORREF mask);

namespace platform::ui {
// True when `list` names a live image list.
bool IsImageList(HIMAGELIST list);
// From now on ImageList_Destroy refuses the list: it is shared by every caller.
void MakeImageListPermanent(HIMAGELIST list);
}  // namespace platform::ui
