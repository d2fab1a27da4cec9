// The thirty info-box kinds, one class each, and the factory that makes the box of a
// ThumbType with its segment widths.
#pragma once

#include "thumb.h"
#include "thumb_airspace.h"
#include "thumb_graphic.h"
#include "thumb_quennet.h"
#include "thumb_rows.h"
#include "thumb_single.h"
#include "thumb_task.h"

// The segment widths of a kind (4 entries, 0 for the segments it does not have); null for
// a kind outside 0..29.
const int* ThumbWidths(int type);
// Creates the box of one kind; nullptr for a kind outside 0..29.
CThumb* CreateThumb(int type, HDC screen);
