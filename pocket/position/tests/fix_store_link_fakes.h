// The fix store's links for tests that do not care what lies above it: nothing there (the
// Null links), with a pending checklist that is only remembered and the checklists of the
// settings. Fakes that care about some of it derive from these and override that.
#pragma once
#include "pocket/core/settings_vars.h"
#include "pocket/flight/tests/flight_link_fakes.h"
#include "pocket/position/position_peers.h"
#include "pocket/position/fix_index_users.h"
#include "pocket/position/fix_store_links.h"
#include "pocket/position/recorder_links.h"

class CFixStoreLinksFake : public CNullFixStoreLinks {
 public:
  int PendingChecklist() override { return pending_; }
  void SetPendingChecklist(int checklist) override { pending_ = checklist; }
  int SelectedChecklist() override { return igChecklistAuto; }
  int GearDownChecklist() override { return igChecklistGearDown; }

 private:
  int pending_ = -2;
};

using CFixIndexUsersFake = CNullFixIndexUsers;

using CRecorderLinksFake = CNullRecorderLinks;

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
