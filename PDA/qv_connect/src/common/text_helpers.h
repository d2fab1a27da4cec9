// Small helpers of the recorder-link program.
#pragma once

#include "base/cstring.h"

// The field with zero-based `index` of `text` split at every `separator`; empty fields count.
// An index below 0 or past the last field gives "".
CString GetDelimitedField(const CString& text, wchar_t separator, int index);

inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int MaxInt(int a, int b) { return a > b ? a : b; }
