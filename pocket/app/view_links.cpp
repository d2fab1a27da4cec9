#include "pocket/app/view_links.h"

#include "base/ticks_time.h"
#include "pocket/app/nav_menu_entries.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/display.h"
#include "pocket/position/igc_save.h"
#include "pocket/position/serial_comm.h"
#include "pocket/position/thread_serial.h"

namespace {
CViewLinks gDefaultLinks;
CViewLinks* gLinks = &gDefaultLinks;
}  // namespace

CViewLinks& ViewLinks() { return *gLinks; }
void SetViewLinks(CViewLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }

BOOL CViewLinks::SerialThreadRunning() { return bogThreadSerialRunning; }
CMutex* CViewLinks::PortMutex() { return pgPortMutex; }
int CViewLinks::PortState() { return SerialPortState; }
void CViewLinks::SetPortState(int state) { SerialPortState = state; }

// The serial thread stops cooperatively (its port closed to end a read, its stop event set,
// a bounded join); pgPortMutex stays for the threads that may wait on it.
void CViewLinks::RestartSerialThread(CWnd* view, HDC hdc) { RestartThreadSerial(view, hdc); }

void CViewLinks::Wait(DWORD ms) { Sleep(ms); }

void CViewLinks::PanMap(double dx, double dy) {
  if (pgDisplay != nullptr) pgDisplay->PanMap(dx, dy);
}

void CViewLinks::RotateMap(int screen, double radians) {
  if (pgDisplay != nullptr) pgDisplay->RotateMap(screen, float(radians));
}

// The corner squares are 64 pixels on the left and top, 63 on the right (x from 177) and at
// the bottom (y from 257).
void CViewLinks::SaveIgcFile() {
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

int CViewLinks::ThumbAt(int x, int y) {
  const int placement = CurrentThumbs().HitTest(x, y);
  return placement >= 0 ? CurrentThumbs().aPlacement[placement].iType : -1;
}

int CViewLinks::ThumbPlacementAt(int x, int y) { return CurrentThumbs().HitTest(x, y); }

void CViewLinks::MoveThumb(int placement, int x, int y) { CurrentThumbs().MoveTo(placement, x, y); }

void CViewLinks::DropThumb(int placement) { CurrentThumbs().Drop(placement); }

int CViewLinks::HitCorner(int x, int y) {
  if (x < 64) return y < 64 ? 1 : y > 256 ? 3 : 0;
  if (x > 176) return y < 64 ? 2 : y > 256 ? 4 : 0;
  return 0;
}

// The numbers are the cells of a 3 x 3 grid counted row by row, which are also the key
// columns of up, left, right and down.
int CViewLinks::HitEdgeCentre(int x, int y) {
  if (y < 64 && x > 88 && x < 152) return 1;
  if (x < 64 && y > 128 && y < 192) return 3;
  if (x > 176 && y > 128 && y < 192) return 5;
  if (y > 256 && x > 88 && x < 152) return 7;
  return 0;
}

void CViewLinks::RunTurnpointCandidates(int x, int y) { RunMapTapCandidates(x, y); }

UINT CViewLinks::TrackContextMenu(int menu, POINT /*screen*/, BOOL /*locked*/, BOOL /*noPoints*/) {
  WriteLogLine(L"I: Context menu %d is not available in this version.\r\n", menu);
  return 0;
}

