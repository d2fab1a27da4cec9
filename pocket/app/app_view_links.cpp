// The program's view links: the serial thread's port hand-over, the display's hit tests and
// drags, the context menus, the IGC save and the navigation dialogs.
#include "pocket/app/app_view_links.h"

#include "base/ticks_time.h"
#include "pocket/app/context_menus.h"
#include "pocket/app/nav_menu_entries.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/task.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/display.h"
#include "pocket/position/igc_save.h"
#include "pocket/position/serial_comm.h"
#include "pocket/position/thread_serial.h"

BOOL CAppViewLinks::SerialThreadRunning() { return bogThreadSerialRunning; }
CMutex* CAppViewLinks::PortMutex() { return pgPortMutex; }
int CAppViewLinks::PortState() { return SerialPortState; }
void CAppViewLinks::SetPortState(int state) { SerialPortState = state; }

// The serial thread stops cooperatively (its port closed to end a read, its stop event set,
// a bounded join); pgPortMutex stays for the threads that may wait on it.
void CAppViewLinks::RestartSerialThread(CWnd* view, HDC hdc) { RestartThreadSerial(view, hdc); }

void CAppViewLinks::Wait(DWORD ms) { Sleep(ms); }

void CAppViewLinks::PanMap(double dx, double dy) {
  if (pgDisplay != nullptr) pgDisplay->PanMap(dx, dy);
}

void CAppViewLinks::RotateMap(int screen, double radians) {
  if (pgDisplay != nullptr) pgDisplay->RotateMap(screen, float(radians));
}

void CAppViewLinks::SaveIgcFile() {
  const IgcSaveResult result = ::SaveIgcFile();
  if (result == IgcSaveResult::Failed) WriteLogLine(L"E: The flight could not be stored as an IGC file.\r\n");
}

namespace {

// The info-box layout on the screen now.
CThumbs& CurrentThumbs() {
  const int layout = igThumbLayoutInUse >= 0 && igThumbLayoutInUse < kThumbLayoutCount ? igThumbLayoutInUse : 0;
  return gThumbs[layout];
}

}  // namespace

int CAppViewLinks::ThumbAt(int x, int y) {
  const int placement = CurrentThumbs().HitTest(x, y);
  return placement >= 0 ? CurrentThumbs().aPlacement[placement].iType : -1;
}

int CAppViewLinks::ThumbPlacementAt(int x, int y) { return CurrentThumbs().HitTest(x, y); }

void CAppViewLinks::MoveThumb(int placement, int x, int y) { CurrentThumbs().MoveTo(placement, x, y); }

void CAppViewLinks::DropThumb(int placement) { CurrentThumbs().Drop(placement); }

// The corner squares are 64 pixels on the left and top, 63 on the right (x from 177) and at
// the bottom (y from 257).
int CAppViewLinks::HitCorner(int x, int y) { return CDisplay::HitCorner(x, y); }

int CAppViewLinks::HitEdgeCentre(int x, int y) { return CDisplay::HitEdgeCentre(x, y); }

BOOL CAppViewLinks::ThumbScrollArrows(int x, int y) {
  return pgDisplay != nullptr && pgDisplay->HitThumbScrollArrows(x, y) != 0;
}

int CAppViewLinks::SelectedTaskPoint() { return pgDisplay != nullptr ? pgDisplay->iSelectedTaskPoint : 0; }

void CAppViewLinks::SetSelectedTaskPoint(int point) {
  if (pgDisplay != nullptr) pgDisplay->iSelectedTaskPoint = point;
}

int CAppViewLinks::TaskLabelAt(int x, int y) { return pgDisplay != nullptr ? pgDisplay->HitTestLabels(x, y) : -1; }

// The marker follows the stylus where it was grabbed; the task store turns the marker's
// centre into a map position.
void CAppViewLinks::MoveTaskPoint(int label, int x, int y) {
  if (pgDisplay == nullptr || pgTasks == nullptr) return;
  const int screen = ScreenIndex();
  if (screen < 0 || screen >= kMapScreens) return;
  const POINT centre = pgDisplay->GetDragPosition(x, y);
  pgTasks->MovePoint(label, centre.x, centre.y, pgDisplay->aiZoomLevel[screen], 0);
}

int CAppViewLinks::ReplayControlAt(int x, int y) {
  if (CDisplay::HitReplaySlower(x, y)) return 1;
  if (CDisplay::HitReplayStop(x, y)) return 2;
  if (CDisplay::HitReplayFaster(x, y)) return 3;
  return 0;
}

int CAppViewLinks::ProfileTimeAt(int x) {
  if (pgDisplay == nullptr || ScreenIndex() != 2) return -1;
  const int t = pgDisplay->ScaledDistance(x);
  return t >= 0 ? t : -1;
}

void CAppViewLinks::RunTurnpointCandidates(int x, int y) { RunMapTapCandidates(x, y); }

UINT CAppViewLinks::TrackContextMenu(int menu, POINT screen, BOOL locked, BOOL noPoints) {
  return RunContextMenu(menu, screen, locked, noPoints);
}

int CAppViewLinks::RunNavigationDialog(int, int (*run)()) { return run(); }

namespace {
CAppViewLinks gAppViewLinks;
}  // namespace

void InstallViewLinks() { SetViewLinks(&gAppViewLinks); }
