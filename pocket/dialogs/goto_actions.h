// What the GoTo dialog's buttons do, apart from the dialog: taking its three check boxes
// over, the waypoint search loop (keyboard, search, back to the keyboard), the partner's
// goal from a five-symbol position code, the goal at the best triangle's first corner, and
// stepping the current task point. The dialogs it opens come through hooks, so that tests
// and the running program put their own in.
#pragma once
#include <functional>

#include "base/wintypes.h"
#include "gdi/gdi_types.h"
#include "pocket/flight/waypoint_store.h"

inline constexpr int kKbWaypointSearch = 0;
inline constexpr int kKbFreeText = 1;
inline constexpr int kKbPartnerCode = 2;

// The waypoint search's answer: an index, -1 nothing, -2 back to the keyboard.
extern int igWaypointSearchResult;

struct GoToHooks {
  // Runs the waypoint search over `parent` (it sets igWaypointSearchResult).
  std::function<void(HWND parent)> waypointSearch;
  // Runs the goal memory in the mode GoalDialogMode() names.
  std::function<void(HWND parent)> goalMemory;
  // The main-menu entries "WP next" (+1) and "WP previous" (-1).
  std::function<void(int delta)> stepTaskPoint;
};
// Installed by the dialogs and the program; tests replace it.
GoToHooks& GoToDialogHooks();

struct GoToEnabling {
  bool stepButtons, partner, optimal;
};
GoToEnabling GoToEnablingNow();

// "Fixed", "Visible" and "Full-text search" become the settings; the latest fix becomes the
// track line's anchor; with refresh the captions and the navigation are renewed.
void TakeOverGoToChecks(BOOL fixed, BOOL visible, BOOL fullText, bool refresh);

// "X": the working task emptied, then the goal memory in erase mode.
void GoToClearGoal(HWND parent);
// The keyboard and the waypoint search until a choice or an empty text (a search left back
// to the keyboard opens it again); the chosen index, or -1.
int SearchWaypointByKeyboard(HWND parent);
// "List": the keyboard and the waypoint search until a choice or an empty text; a chosen
// waypoint becomes the goal and the goal memory opens to assign it. FALSE when the store
// is empty (after the message).
BOOL GoToFromList(HWND parent, BOOL fullText);
// "Partner": the keyboard until a valid code or an empty text. The goal record is built
// from the code relative to the shown goal's current point.
void GoToPartner(HWND parent);
BOOL PartnerWaypoint(const CString& code, float refLat, float refLon, SWaypoint& record);
// "Optimal": corner 0 of the optimisation's triangle row.
void GoToOptimal(HWND parent);
// A map point record named `name` at a position, with its elevation and projections.
void MakeMapPointRecord(SWaypoint& record, float lat, float lon, int kind, const wchar_t* name);
