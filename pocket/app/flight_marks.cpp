/*
 * Sets and resets the soaring and sprint marks in gFixes and carries out the replay controls. The
 * menu entries use the latest fix and the profile entries the chosen one. Both pass through the
 * same three setters, which hold CFlightStateLock while they write a mark, reset the results that
 * depend on it and invalidate the drawing. Questions are put to the pilot before a lock is taken,
 * so the worker threads are not held up by an open message box.
 */
#include "pocket/app/flight_marks.h"

#include <algorithm>

#include "pocket/app/flight_state_lock.h"
#include "pocket/core/core_messages.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/task_completion.h"
#include "pocket/map/display.h"
#include "pocket/map/tiles.h"
#include "pocket/position/fixes.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/thread_pos.h"

namespace {

void ResetOptimizations() {
  if (pgOptimizations != nullptr) pgOptimizations->Reset();
}
void ResetSprint() {
  if (pgOptimizations != nullptr) pgOptimizations->ResetSprint();
}
void ResetTaskCompletion() {
  if (pgTaskCompletion != nullptr) pgTaskCompletion->Reset();
}

// The flight layer of both map screens and the profile are drawn again.
void RedrawFlight() {
  if (pgTiles == nullptr) return;
  pgTiles->InvalidateLayer(1, 0, -1);
  pgTiles->InvalidateLayer(1, 1, -1);
  pgTiles->Invalidate(2);
}

void SetSoaringStart(int n) {
  CFlightStateLock lock;
  gFixes.iSoaringStart = n;
  ResetOptimizations();
  // The sprint may not begin before soaring does. With the sprint start at 120, a new soaring
  // start at 300 moves it to 300; a sprint start at 400 stays.
  if (gFixes.iSprintStart < gFixes.iSoaringStart) {
    gFixes.iSprintStart = gFixes.iSoaringStart;
    ResetSprint();
  }
  ResetTaskCompletion();
  RedrawFlight();
}

void SetSoaringEnd(int n) {
  CFlightStateLock lock;
  // ProfileMarksReset sets this flag again, together with an end at the last fix.
  gFixes.bSoaringEndFollows = 0;
  gFixes.iSoaringEnd = n;
  ResetOptimizations();
  if (gFixes.iSoaringEnd < gFixes.iSprintEnd) ResetSprint();
  ResetTaskCompletion();
  RedrawFlight();
}

// The sprint start at fix n, kept within the soaring marks.
void SetSprintStart(int n) {
  CFlightStateLock lock;
  // The lower bound is applied first. With soaring from 100 to 500, n = 50 gives 100 and n = 700
  // gives 500.
  gFixes.iSprintStart = std::min(std::max(n, int(gFixes.iSoaringStart)), int(gFixes.iSoaringEnd));
  ResetSprint();
  if (pgTiles != nullptr) pgTiles->Invalidate(2);
}

void ScheduleReplayStep() {
  if (pgThreadPos != nullptr) pgThreadPos->ScheduleNextStep();
}

}  // namespace

int ProfileFixAt(int t) { return t < 0 ? -1 : gFixes.FindFixByTime(t); }

int MenuSoaringStart() {
  // Read before the question, so the mark lands on the fix that was latest when the entry was
  // chosen, even if more fixes arrive before the answer.
  const int n = gFixes.iLastFix;
  if (n < 0) return 1;
  if (CoreMessageBox(L"Set beginning of soaring NOW?", kMbYesNo) == kIdYes) SetSoaringStart(n);
  return 1;
}

int MenuSoaringEnd() {
  const int n = gFixes.iLastFix;
  // Fix 0 is refused as an end because no soaring start could lie before it.
  if (n <= 0) return 1;
  if (CoreMessageBox(L"Set end of soaring NOW?", kMbYesNo) == kIdYes) SetSoaringEnd(n);
  return 1;
}

int MenuOlcLigaStart() {
  const int n = gFixes.iLastFix;
  if (n < 0) return 0;
  SetSprintStart(n);
  return 1;
}

void ProfileSoaringBegins(int n) {
  if (n < 0) return;
  // Equal marks are refused too: with the end at 500, the latest start accepted is 499.
  if (n >= gFixes.iSoaringEnd) {
    CoreMessageBox(L"Soaring begins AFTER soaring ends!", kMbOk);
    return;
  }
  SetSoaringStart(n);
}

void ProfileSoaringEnds(int n) {
  if (n < 0) return;
  if (gFixes.iSoaringStart >= n) {
    CoreMessageBox(L"Soaring begins AFTER soaring ends!", kMbOk);
    return;
  }
  SetSoaringEnd(n);
}

void ProfileSprintStart(int n) {
  if (!bogOptiRowOn[1] &&
      CoreMessageBox(L"OLC Liga optimization is currently switched OFF.\r\n\r\nWould you like to switch it ON now?",
                     kMbYesNo) == kIdYes)
    bogOptiRowOn[1] = TRUE;
  if (n < 0) return;
  SetSprintStart(n);
}

void ProfileMarksReset() {
  CFlightStateLock lock;
  gFixes.iSoaringStart = 0;
  gFixes.iSoaringEnd = gFixes.iLastFix;
  gFixes.bSoaringEndFollows = 1;
  ResetOptimizations();
  ResetTaskCompletion();
  RedrawFlight();
}

bool RunReplayControl(int control) {
  switch (control) {
    case 1:
      // The speed stops at 0: 1 becomes 0, and 0 stays 0.
      igReplaySpeed = igReplaySpeed - 1 < 1 ? 0 : igReplaySpeed - 1;
      ScheduleReplayStep();
      return true;
    case 2:
      if (CoreMessageBox(L"Would you like to stop replaying the IGC file and reconnect to the GPS source?", kMbYesNo) ==
          kIdYes) {
        if (pgDisplay != nullptr) pgDisplay->SetThumbsMode(2);
        if (pgPosSource != nullptr) {
          CSingleLock lock(&pgPosSource->m_lock, TRUE);
          pgPosSource->SelectSource(kSourceSerial, 1);
        }
      }
      return true;
    case 3:
      igReplaySpeed = std::min(igReplaySpeed + 1, 9);
      ScheduleReplayStep();
      return true;
    default:
      return false;
  }
}
