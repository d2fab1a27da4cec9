#include "fix_index_users.h"
#include "fix_store_links.h"
#include "pocket/core/link_report.h"

namespace {

// Until the program installs its links: no map, no terrain, no tiles, no boxes, no
// position record, no checklists.
class CUnwiredFixStoreLinks final : public CFixStoreLinks {
 public:
  void LatLonToPixel(int, double, double, float& x, float& y) override { x = y = 0; }
  double ZoomScale(int) override { return 1.0; }
  int TerrainElevation(float, float) override { return kNoElevation; }
  void LockTiles() override {}
  void UnlockTiles() override {}
  void InvalidateTrackLayers() override {}
  void MarkReferencedFixes(CFixes&) override {}
  void RemapFixIndices(const CFixes&) override {}
  void ProjectCurrentPosition() override {}
  void UpdateProfileAxes() override {}
  bool TaskEditing() override { return false; }
  bool GoalBoxesPlaced() override { return false; }
  bool QuennetBoxPlaced() override { return false; }
  void Refresh(FixThumb) override {}
  int GetState(FixThumb) override { return 0; }
  void SetState(FixThumb, int) override {}
  void SetValue(FixThumb, float) override {}
  void SetField(FixThumb, int, float) override {}
  bool IsShown(FixThumb) override { return false; }
  bool BaroValid() override { return false; }
  bool GpsValid() override { return false; }
  int RecordTimeOfDay() override { return 0; }
  int PortStatus() override { return 0; }
  bool ReplayActive() override { return false; }
  int AltitudeSource() override { return 0; }
  int PendingChecklist() override { return -2; }
  void SetPendingChecklist(int) override {}
  int SelectedChecklist() override { return -2; }
  int GearDownChecklist() override { return -2; }
  bool ChecklistOpen() override { return false; }
};

// Until the program installs them: nobody holds a fix index.
class CUnwiredFixIndexUsers final : public IFixIndexUsers {
 public:
  void ClearRoutes() override {}
  void ResetTaskCompletion() override {}
  void MarkUsedFixes(CFixes&) override {}
  void RemapFixIndices(const CFixes&) override {}
  float FreeDistance() override { return 0; }
};

CUnwiredFixStoreLinks gUnwiredStoreLinks;
CFixStoreLinks* gStoreLinks = nullptr;
CUnwiredFixIndexUsers gUnwiredIndexUsers;
IFixIndexUsers* gIndexUsers = nullptr;

}  // namespace

CFixStoreLinks& FixStoreLinks() { return InstalledLink(gStoreLinks, gUnwiredStoreLinks, "CFixStoreLinks"); }
void SetFixStoreLinks(CFixStoreLinks* links) { gStoreLinks = links; }
IFixIndexUsers& FixIndexUsers() { return InstalledLink(gIndexUsers, gUnwiredIndexUsers, "IFixIndexUsers"); }
void SetFixIndexUsers(IFixIndexUsers* users) { gIndexUsers = users; }
