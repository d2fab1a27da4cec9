// CFixes::Thin: keeps the store's density even while it stays within its capacity.
#include "fix_index_users.h"
#include "fix_store_links.h"
#include "fixes.h"

namespace {
constexpr int kHalfCapacity = FIX_CAPACITY / 2;
}

// Keeps fix 0, the newest fix and every fix a user still refers to; from `start` on drops
// every unreferenced fix that follows a kept one. At top level (start 1) the fixes added
// since the last thinning are first brought to the density of the older part.
void CFixes::Thin(int16_t start) {
  if (start < 1 || start > iLastFix) return;
  const bool topLevel = start == 1;
  if (topLevel && shThinEnd != -1) {
    const int16_t from = shThinEnd;
    for (int pass = 0; pass < shThinPasses; ++pass) Thin(from < 1 ? int16_t(1) : from);
    if (iLastFix < kHalfCapacity) {
      shThinEnd = int16_t(iLastFix);
      return;
    }
  }
  for (int j = 0; j <= iLastFix; ++j) shOldIndex[j] = -1;
  FixIndexUsers().MarkUsedFixes(*this);
  FixStoreLinks().MarkReferencedFixes(*this);

  int dst = start;
  bool keep = true;
  for (int i = start; i < iLastFix; ++i) {
    if (keep && shOldIndex[i] == -1) {
      keep = false;
      continue;
    }
    CopyFix(int16_t(dst), int16_t(i));
    ++dst;
    keep = true;
  }
  CopyFix(int16_t(dst), int16_t(iLastFix));
  iLastFix = dst;

  FixIndexUsers().RemapFixIndices(*this);
  FixStoreLinks().RemapFixIndices(*this);
  RecomputeVisibility();
  if (topLevel) {
    ++shThinPasses;
    shThinEnd = int16_t(iLastFix);
  }
}
