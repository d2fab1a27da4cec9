// The string-table texts the info boxes show, with the program's own wording as the
// fallback while no string table is registered (tools and tests).
#pragma once

#include "base/cstring.h"

inline constexpr unsigned kTextBear = 57391;
inline constexpr unsigned kTextBarom = 57395;
inline constexpr unsigned kTextFinalGlide = 57424;
inline constexpr unsigned kTextNextWp = 57581;
inline constexpr unsigned kTextGps = 57590;
inline constexpr unsigned kTextPda = 57651;

CString ThumbText(unsigned id, LPCTSTR fallback);
