// Breaks a main-menu title into the lines of a button. "-- " in a title marks where a word
// may break with a hyphen: "Al-- ti-- tudes" shows as "Altitudes" when that fits, else as
// "Al-" / "titudes" and so on. Only a "--" at a line's end joins the next word; "Data- bases"
// keeps its blank.
#pragma once
#include <functional>

#include "base/cstring.h"
#include "base/wintypes.h"
#include "gdi/gdi_types.h"

inline constexpr int kButtonLines = 10;

// Measures one line of text.
using TextMeasurer = std::function<SIZE(const CString&)>;

// Fills up to 10 lines (the rest empty) and the line height (of the last line measured);
// returns the widest line's width and the sum of the lines' heights.
SIZE WrapButtonText(const CString& title, const TextMeasurer& measure, int width, CString (&lines)[kButtonLines],
                    int& lineHeight);
// The same, measured in a device context.
SIZE WrapButtonText(const CString& title, HDC dc, int width, CString (&lines)[kButtonLines], int& lineHeight);
