// The recorder-link program's own texts that its records and file filters use, with the
// string-table ids under which the program's resources list them.
#pragma once

#include <map>

#include "base/wintypes.h"

namespace qvdata {

inline constexpr UINT kIdsNoRouteSelected = 65013;
inline constexpr const wchar_t* kNoRouteSelected = L"No route selected";

// Version text written into the headers of turnpoint files.
inline constexpr UINT kIdsVersion = 32782;
inline constexpr const wchar_t* kVersionText = L"1.80";

// Display name of a turnpoint type code, "" for codes that have none.
const wchar_t* TurnpointTypeName(int type);

}  // namespace qvdata
