// The wizard's own pictures, drawn here and registered as bitmap resources so that the pages
// load them the way they load every other resource: the strip at the left edge of every page
// (a glider under a sky gradient) and the handheld on the device page's picture button.
#pragma once

#include "gdi/gdi_types.h"

constexpr UINT IDB_WIZARD_STRIP = 131;
constexpr UINT IDB_HANDHELD = 301;
// The installer's icon: the taskbar, the minimised wizard and its drag image.
constexpr UINT IDI_INSTALLER = 128;
// The handheld picture's background: the button shows its own background there.
constexpr COLORREF kHandheldTransparent = RGB(255, 255, 255);

// Draws both pictures at `stripSize` and `handheldSize` pixels and registers them (type
// RT_BITMAP), and the installer's icon at 32 and 16 pixels. A picture that is already
// registered stays as it is.
void RegisterWizardArtwork(SIZE stripSize, SIZE handheldSize);
