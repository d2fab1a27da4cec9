// The users of fix indices: the optimisation rows and the task checker hold indices into
// the fix store, so a new flight must clear them and a thinning pass must let them mark the
// fixes they need and then renumber. They sit above the fix store's layer; start-up
// installs the implementation that forwards to them; a use before that is reported
// (link_report.h) and holds no index.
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
  virtual void ClearRoutes() = 0;
  virtual void ResetTaskCompletion() = 0;

  // Thinning: write the index of every fix still referred to into fixes.shOldIndex
  // (COptimizations::MarkUsedFixes, CTaskCompletion::MarkUsedFix, the task marks) ...
  virtual void MarkUsedFixes(CFixes& /*fixes*/) = 0;
  // ... and after compaction turn old indices into new ones by scanning shOldIndex
  // (COptimizations::RemapFixIndices, CTaskCompletion::RemapFixIndex).
  virtual void RemapFixIndices(const CFixes& /*fixes*/) = 0;

  // Distance of optimisation row 0 (free distance, km): the flight test at the end.
  virtual float FreeDistance() = 0;
};

// Nobody holds a fix index. What an accessor hands out when nothing is installed, and the
// base of test fakes.
class CNullFixIndexUsers : public IFixIndexUsers {
 public:
  void ClearRoutes() override {}
  void ResetTaskCompletion() override {}
  void MarkUsedFixes(CFixes&) override {}
  void RemapFixIndices(const CFixes&) override {}
  float FreeDistance() override { return 0; }
};

IFixIndexUsers& FixIndexUsers();
// Null uninstalls the users. The object must outlive its use.
void SetFixIndexUsers(IFixIndexUsers* users);
