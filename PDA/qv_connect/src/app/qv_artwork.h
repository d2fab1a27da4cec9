// The program's own pictures, drawn in code and registered as bitmap resources so that the
// dialogs load them as they load every other resource: the file chooser's sort marks and
// the about window's picture.
#pragma once

#include "gdi/gdi_types.h"

// Three 16-pixel images on magenta (the transparent colour): none, ascending, descending.
constexpr UINT IDB_SORT_MARKS = 137;
constexpr int kSortMarkWidth = 16;
constexpr COLORREF kSortMarkTransparent = RGB(255, 0, 255);
// The about window's picture.
constexpr UINT IDB_ABOUT_PICTURE = 144;
constexpr SIZE kAboutPictureSize{196, 200};

// Draws and registers both pictures; a picture already registered stays as it is.
void RegisterQvArtwork();
