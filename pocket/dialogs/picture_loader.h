// Decodes a JPEG picture resource with the program's one shared image decoder, under the
// decode lock, and copies it into a surface of the caller's own: the caller then draws
// from its copy without holding the lock, while the map's tiles go on using the decoder.
#pragma once
#include "base/cstring.h"
#include "pocket/map/dib_surface.h"

// True with `picture` (re)created at the picture's size. On failure the surface is left
// empty and the reason is written to the log as an "E:" line and returned in `error`.
bool LoadPictureResource(const wchar_t* name, DibSurface& picture, CString& error);
