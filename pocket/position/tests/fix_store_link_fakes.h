// The fix store's links for tests that do not care what lies above it: no map (every fix on
// pixel 0, 0), scale 1 at every zoom level, no terrain, no tiles, no boxes, an invalid
// position record, a pending checklist that is only remembered; nobody holds a fix index;
// the recorder answers every question "no" and shows nothing. Fakes that care about some
// of it derive from these and override that.
#pragma once
#include "pocket/core/settings_vars.h"
#include "pocket/flight/tests/flight_link_fakes.h"
#include "pocket/position/position_peers.h"
#include "pocket/position/fix_index_users.h"
#include "pocket/position/fix_store_links.h"
#include "pocket/position/recorder_links.h"
#include "ui/window_api.h"

class CFixStoreLinksFake : public CFixStoreLinks {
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
  int PendingChecklist() override { return pending_; }
  void SetPendingChecklist(int checklist) override { pending_ = checklist; }
  int SelectedChecklist() override { return igChecklistAuto; }
  int GearDownChecklist() override { return igChecklistGearDown; }
  bool ChecklistOpen() override { return false; }

 private:
  int pending_ = -2;
};

class CFixIndexUsersFake : public IFixIndexUsers {
 public:
  void ClearRoutes() override {}
  void ResetTaskCompletion() override {}
  void MarkUsedFixes(CFixes&) override {}
  void RemapFixIndices(const CFixes&) override {}
  float FreeDistance() override { return 0; }
};

class CRecorderLinksFake : public CRecorderLinks {
 public:
  int AskYesNo(const CString&) override { return IDNO; }
  void ShowError(const CString&) override {}
  void StopWorkerThreads() override {}
  void ResetFlightData() override {}
  void SelectSerialSource(bool) override {}
  void ShowStartupCount(int) override {}
  void BeginSaveProgress() override {}
  void SetSaveProgress(int) override {}
  void EndSaveProgress() override {}
};

// The fakes above, an empty set of position peers and the flight layer's fakes, installed.
inline void InstallPositionLinkFakes() {
  static CFixStoreLinksFake fixStore;
  static CFixIndexUsersFake indexUsers;
  static CRecorderLinksFake recorder;
  static CNullPositionPeers peers;
  InstallFlightLinkFakes();
  SetFixStoreLinks(&fixStore);
  SetFixIndexUsers(&indexUsers);
  SetRecorderLinks(&recorder);
  pgPositionPeers = &peers;
}
