// The users of fix indices: the optimisation rows and the task checker hold indices into
// the fix store, so a new flight must clear them and a thinning pass must let them mark the
// fixes they need and then renumber. They sit above the fix store's layer; start-up
// installs the implementation that forwards to them. The defaults hold no index.
//
// Every call but ClearRoutes/ResetTaskCompletion is made under gOptiLock (inside the tiles
// lock), so no index changes under the optimisation thread.
#pragma once
#include "base/wintypes.h"

class CFixes;

class IFixIndexUsers {
 public:
  virtual ~IFixIndexUsers() = default;

  // A new flight: COptimizations::ClearRoutes, CTaskCompletion::Reset.
  virtual void ClearRoutes() {}
  virtual void ResetTaskCompletion() {}

  // Thinning: write the index of every fix still referred to into fixes.shOldIndex
  // (COptimizations::MarkUsedFixes, CTaskCompletion::MarkUsedFix, the task marks) ...
  virtual void MarkUsedFixes(CFixes& /*fixes*/) {}
  // ... and after compaction turn old indices into new ones by scanning shOldIndex
  // (COptimizations::RemapFixIndices, CTaskCompletion::RemapFixIndex).
  virtual void RemapFixIndices(const CFixes& /*fixes*/) {}

  // Distance of optimisation row 0 (free distance, km): the flight test at the end.
  virtual float FreeDistance() { return 0; }
};

IFixIndexUsers& FixIndexUsers();
// Null puts the do-nothing users back. The object must outlive its use.
void SetFixIndexUsers(IFixIndexUsers* users);
