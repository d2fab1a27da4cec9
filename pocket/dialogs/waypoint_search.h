// The two passes of the waypoint search, apart from its list: a prefix pass over the
// name-sorted store (binary search, then the run of equal prefixes) and, when full-text
// search is on, a scan of every other name for the text anywhere inside it, with the
// German umlauts folded so that a plain-letter search finds them.
#pragma once
#include <functional>
#include <vector>

#include "base/cstring.h"
#include "pocket/flight/waypoint_store.h"

inline constexpr int kSearchRowLimit = 250;
inline constexpr int kSearchSeparatorRow = -1;

// A waypoint the search may list: not an empty record (kind 5) and its kind's bit set in
// the filter (kinds 8 and above never are).
bool IsListableWaypoint(const SWaypoint& waypoint, BYTE kindFilter);

// Upper case with Ö/ö -> O, Ä/ä -> A, Ü/ü -> U and ß -> SS.
CString FoldForSearch(const CString& name);

struct WaypointSearchHooks {
  // The row limit was hit: TRUE goes back to the keyboard. Unset: stay.
  std::function<bool()> askBackToKeyboard;
  // Full-text pass progress: examined records of the total, about twenty times.
  std::function<void(int examined, int total)> progress;
};

struct WaypointSearchResult {
  std::vector<int> rows;  // store indices; kSearchSeparatorRow before the full-text rows
  bool limitHit = false;
  bool backToKeyboard = false;
};

// `text` is the pilot's (upper-cased) search text.
WaypointSearchResult SearchWaypoints(const CWaypoint& store, const CString& text, bool fullText, BYTE kindFilter,
                                     const WaypointSearchHooks& hooks = {});
