// Windows bitmap bytes to and from drawing-surface bitmaps: what a bitmap resource holds
// (a BITMAPINFOHEADER, its colour table and the pixel rows, with or without the
// "BM" file header in front) becomes a 24-bit bitmap object.
#pragma once

#include <cstddef>
#include <vector>

#include "base/dib_pixels.h"
#include "gdi/gdi_types.h"

namespace platform::gdi {

// A new 24-bit bitmap from uncompressed 1, 4, 8, 24 or 32-bit bitmap bytes, bottom-up or
// top-down. Null (ERROR_INVALID_DATA) for anything else: compressed rows, a colour index
// outside the table, a header or rows that run past `size`, a picture of no pixels or
// one above 16384 pixels a side.
HBITMAP CreateBitmapFromBmp(const void* data, size_t size);

// A 24-bit bitmap file (with the "BM" header) of the pixels.
std::vector<BYTE> EncodeBmp(const DibPixels& pixels);

}  // namespace platform::gdi
