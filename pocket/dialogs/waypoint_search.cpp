#include "pocket/dialogs/waypoint_search.h"

namespace {

// The store is sorted with CompareNoCase, which folds to lower case; the prefix compare
// folds the same way so that the binary search agrees with the store's order.
int ComparePrefixNoCase(const CString& name, const CString& text) {
  const int n = text.GetLength();
  const int length = name.GetLength();
  for (int i = 0; i < n; ++i) {
    const wchar_t a = i < length ? platform::ToLowerChar(name[i]) : L'\0';
    const wchar_t b = platform::ToLowerChar(text[i]);
    if (a != b) return a < b ? -1 : 1;
    if (a == L'\0') return 0;
  }
  return 0;
}

class RowCollector {
 public:
  RowCollector(WaypointSearchResult& result, const WaypointSearchHooks& hooks) : m_result(result), m_hooks(hooks) {}

  // FALSE once the limit stopped the search.
  bool Add(int row) {
    if (m_result.limitHit) return false;
    if (static_cast<int>(m_result.rows.size()) >= kSearchRowLimit) {
      m_result.limitHit = true;
      m_result.backToKeyboard = m_hooks.askBackToKeyboard && m_hooks.askBackToKeyboard();
      return false;
    }
    m_result.rows.push_back(row);
    return true;
  }

 private:
  WaypointSearchResult& m_result;
  const WaypointSearchHooks& m_hooks;
};

}  // namespace

bool IsListableWaypoint(const SWaypoint& waypoint, BYTE kindFilter) {
  return waypoint.kind != kWaypointOther && waypoint.kind < 8 && (kindFilter >> waypoint.kind) & 1;
}

CString FoldForSearch(const CString& name) {
  CString folded;
  for (int i = 0; i < name.GetLength(); ++i) {
    const wchar_t ch = platform::ToUpperChar(name[i]);
    switch (ch) {
      case L'\u00D6': folded += L'O'; break;
      case L'\u00C4': folded += L'A'; break;
      case L'\u00DC': folded += L'U'; break;
      case L'\u00DF': folded += L"SS"; break;
      default: folded += ch; break;
    }
  }
  return folded;
}

WaypointSearchResult SearchWaypoints(const CWaypoint& store, const CString& text, bool fullText, BYTE kindFilter,
                                     const WaypointSearchHooks& hooks) {
  WaypointSearchResult result;
  RowCollector rows(result, hooks);
  const int count = store.GetCount();

  // Prefix pass: lower bound, then the run of equal prefixes.
  int low = 0, high = count;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (ComparePrefixNoCase(store[mid].name, text) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  const int runFirst = low;
  int runEnd = low;  // one past the run
  while (runEnd < count && ComparePrefixNoCase(store[runEnd].name, text) == 0) {
    if (IsListableWaypoint(store[runEnd], kindFilter) && !rows.Add(runEnd)) return result;
    ++runEnd;
  }
  if (!fullText) return result;

  // Full-text pass over everything outside the prefix run.
  if (!rows.Add(kSearchSeparatorRow)) return result;
  const int mark = count / 20;
  int nextMark = mark;
  int examined = 0;
  for (int i = 0; i < count; ++i) {
    if (i == runFirst && runEnd > runFirst) {
      i = runEnd - 1;
      continue;
    }
    ++examined;
    if (mark > 0 && examined >= nextMark) {
      if (hooks.progress) hooks.progress(examined, count);
      nextMark += mark;
    }
    const SWaypoint& w = store[i];
    if (!IsListableWaypoint(w, kindFilter)) continue;
    if (FoldForSearch(w.name).Find(text) >= 0 && !rows.Add(i)) return result;
  }
  return result;
}
