#include "pocket/dialogs/goto_actions.h"

#include "pocket/core/core_messages.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/position_code.h"
#include "pocket/core/program_end.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/goal_memory_model.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_access.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/task_links.h"
#include "pocket/map/alt_radar.h"
#include "pocket/map/projections.h"
#include "pocket/position/fix_store_links.h"
#include "pocket/position/fixes.h"

int igWaypointSearchResult = -1;

GoToHooks& GoToDialogHooks() {
  static GoToHooks hooks;
  return hooks;
}

GoToEnabling GoToEnablingNow() {
  GoToEnabling e{};
  e.stepButtons = pgTasks != nullptr && pgTasks->GetPointCount(pgTasks->iCurrent) > 0;
  e.partner = TaskLinks().GoalShown() != -1;
  e.optimal = gFixes.iLastFix > 10;
  return e;
}

void TakeOverGoToChecks(BOOL fixed, BOOL visible, BOOL fullText, bool refresh) {
  bogTrackLineVisible = visible;
  bogTrackLineFixed = fixed;
  FixStoreLinks().ProjectCurrentPosition();
  bogFullTextSearch = fullText;
  if (refresh) {
    TaskLinks().SetTargetCaptions(-1);
    gFixes.UpdateNavigation();
  }
}

namespace {

void OpenGoalMemory(HWND parent) {
  if (GoToDialogHooks().goalMemory) GoToDialogHooks().goalMemory(parent);
}

}  // namespace

void GoToClearGoal(HWND parent) {
  ActivateGoal(nullptr, -1);
  EnterGoalDialogMode(kGoalErase);
  OpenGoalMemory(parent);
}

int SearchWaypointByKeyboard(HWND parent) {
  SetKeyboardInput(L"", kKbWaypointSearch);
  igWaypointSearchResult = -1;
  do {
    RunKeyboard(parent);
    if (gKeyboardPreset.text.IsEmpty() || ProgramEnding()) {
      igWaypointSearchResult = -1;
      break;
    }
    gKeyboardPreset.text.MakeUpper();
    if (GoToDialogHooks().waypointSearch)
      GoToDialogHooks().waypointSearch(parent);
    else
      igWaypointSearchResult = -1;
    if (ProgramEnding()) igWaypointSearchResult = -1;
  } while (igWaypointSearchResult == -2);
  const int chosen = igWaypointSearchResult;
  return chosen >= 0 && chosen < gWaypoint.GetCount() ? chosen : -1;
}

BOOL GoToFromList(HWND parent, BOOL fullText) {
  if (gWaypoint.GetCount() <= 0) {
    CoreMessageBox(L"Waypoint database is empty!", kMbOk);
    return FALSE;
  }
  bogFullTextSearch = fullText;
  const int chosen = SearchWaypointByKeyboard(parent);
  if (chosen >= 0) {
    ActivateGoal(&gWaypoint[chosen], -1);
    EnterGoalDialogMode(kGoalAssign);
    OpenGoalMemory(parent);
  }
  return TRUE;
}

void MakeMapPointRecord(SWaypoint& w, float lat, float lon, int kind, const wchar_t* name) {
  w.latitude = lat;
  w.longitude = lon;
  w.elevation = pgAltRadar != nullptr ? pgAltRadar->GetElevation(lat, lon) : kNoElevation;
  w.kind = static_cast<uint8_t>(kind);
  w.name = name;
  for (int k = 0; k < kProjectionCount; ++k) gProjections.LatLonToPixel(k, lat, lon, w.projected[k].x, w.projected[k].y);
}

BOOL PartnerWaypoint(const CString& code, float refLat, float refLon, SWaypoint& w) {
  float course = 0, km = 0;
  if (!DecodePositionCode(code, course, km)) return FALSE;
  const auto [lat, lon] = DestinationPointF(refLat, refLon, km, course);
  w.number = -1;
  MakeMapPointRecord(w, lat, lon, 7, L"Partner");
  return TRUE;
}

void GoToPartner(HWND parent) {
  SWaypoint record;
  ClearWaypoint(record);
  SetKeyboardInput(L"", kKbPartnerCode);
  for (;;) {
    RunKeyboard(parent);
    // The keyboard a quit closes keeps its text: no second round then.
    if (gKeyboardPreset.text.IsEmpty() || ProgramEnding()) return;
    if (parent != nullptr) InvalidateRect(parent, nullptr, TRUE);
    const STurnpointPosition ref = GetTurnpointPosition(CTasks::kFirstGoal + TaskLinks().GoalShown());
    if (PartnerWaypoint(gKeyboardPreset.text, ref.latitude, ref.longitude, record)) break;
    CoreMessageBox(L"Invalid partner code", kMbOk);  // the keyboard opens again with the text
    if (ProgramEnding()) return;
  }
  ActivateGoal(&record, -1);
  EnterGoalDialogMode(kGoalAssign);
  OpenGoalMemory(parent);
}

void GoToOptimal(HWND parent) {
  SWaypoint record;
  ClearWaypoint(record);
  int fix = pgOptimizations != nullptr ? pgOptimizations->aRoute[COptimizations::kTriangleRow].aiPoint[0] : 0;
  if (fix < 0 || fix > gFixes.iLastFix) fix = 0;
  if (gFixes.iLastFix >= 0)
    MakeMapPointRecord(record, float(gFixes.dLat[fix]), float(gFixes.dLon[fix]), 6, L"OPTIMAL");
  ActivateGoal(&record, -1);
  EnterGoalDialogMode(kGoalAssign);
  OpenGoalMemory(parent);
}
