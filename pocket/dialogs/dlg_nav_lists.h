// The navigation dialogs built around a list: the waypoint search, the best glides, and
// the candidates of a tap on the map.
#pragma once
#include <vector>

#include "pocket/dialogs/best_glides_rows.h"
#include "pocket/dialogs/nav_dialog.h"
#include "pocket/dialogs/tap_candidates.h"
#include "pocket/dialogs/waypoint_search.h"

// Lists the waypoints matching the keyboard's text; "Goto" answers the chosen one in
// igWaypointSearchResult (-1 nothing, -2 back to the keyboard).
class CDlgWaypointSearch : public CNavDialog {
 public:
  CDlgWaypointSearch();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const WaypointSearchResult& Result() const { return m_result; }

 private:
  CListCtrl m_list;
  CImageList m_icons;
  WaypointSearchResult m_result;
};

// The reachable airfields and landing fields; "Goto" makes the chosen one goal slot 5.
class CDlgBestGlides : public CNavDialog {
 public:
  CDlgBestGlides();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const std::vector<BestGlideRow>& Rows() const { return m_rows; }
  // The reachable list is brought up to date at opening (tests fill it themselves).
  bool m_updateReachable = true;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void FillList();
  CListCtrl m_list;
  CImageList m_icons;
  std::vector<BestGlideRow> m_rows;
  BOOL m_savedMcForGoal = FALSE;
  float m_savedMacCready = 0;  // the pilot's MacCready when the list opened
};

// What lies under a short map tap: the airspaces there (">>>" opens the alarm dialog for
// one) and the tapped point with the nearest waypoints (">>>" makes one the goal).
class CDlgTurnpointCandidates : public CNavDialog {
 public:
  CDlgTurnpointCandidates();
  BOOL OnInitDialog() override;
  void OnCancel() override { Finish(0); }
  void OnOK() override {}

  TapPosition m_tap{};
  const TapCandidates& Candidates() const { return m_candidates; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void SelectAirspacePair(int pair);
  void ChooseGoal();
  TapCandidates m_candidates;
  int m_selectedPair = -1;
};
