// The FLARM warnings dialog's lists without a window: the announcement levels and the
// breaks between announcements, with the entry chosen for a stored break.
#pragma once
#include "base/cstring.h"

inline constexpr int kFlarmLevels = 4;
inline constexpr int kFlarmBreaks = 8;
inline constexpr int kFlarmBreakMs[kFlarmBreaks] = {10000, 20000, 30000, 60000, 120000, 180000, 240000, 300000};
extern const wchar_t* const kFlarmLevelTexts[kFlarmLevels];

// "%d seconds" up to a minute, "%d minutes" above.
CString FlarmBreakText(int milliseconds);
// The largest entry not above the break; the first when all are above it.
int FlarmBreakIndex(int milliseconds);
