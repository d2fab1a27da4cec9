#include "thread_2d.h"

#include "display.h"
#include "kernel/sync_classes.h"
#include "paint_lock.h"
#include "tiles.h"
#include "tiles_lock.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/main_window.h"
#include "pocket/core/startup_state.h"
#include "ui/window_api.h"

volatile BOOL bogThread2DRunning = FALSE;
volatile BOOL bogMainMenuOpen = FALSE;
CThread2D* pgThread2D = nullptr;

namespace {
constexpr DWORD kPaintPeriodMs = 200;
constexpr DWORD kDisplayLockMs = 5;  // a busy display costs a frame, never a wait
}  // namespace

CThread2D::CThread2D(CWnd* owner, HDC hdc) : CThreadGDI(owner, hdc) {}

CThread2D::~CThread2D() { bogThread2DRunning = FALSE; }

BOOL CThread2D::InitInstance() {
  bogThread2DRunning = TRUE;
  return CThreadGDI::InitInstance();
}

void CThread2D::SingleStep() {
  // While the main menu runs nothing moves: no countdown, no frame.
  if (!bogMainMenuOpen) StepOnce();
  SleepStep(kPaintPeriodMs);
}

void RecordRasterRead(int mapIndex, int column, int row) {
  if (pgThread2D == nullptr) return;
  pgThread2D->iTileRetryColumn = column;
  pgThread2D->iTileRetryRow = row;
  pgThread2D->iTileRetryZoom = mapIndex;
}

void RecordRasterReadFailed(int mapIndex) {
  if (pgThread2D == nullptr) return;
  pgThread2D->iTileRetryZoom = mapIndex;
  pgThread2D->iTileRetryCount = kTileRetrySteps;
}

void CThread2D::StepOnce() {
  // A failed tile read is tried again every 15 steps; once it reads, every tile is rebuilt.
  {
    CSingleLock tiles(&gTilesLock, TRUE);
    if (iTileRetryCount > 0 && --iTileRetryCount == 0 && pgTiles != nullptr) {
      if (pgTiles->boTestDrawDigiTile(iTileRetryZoom, iTileRetryColumn, iTileRetryRow))
        pgTiles->Invalidate(kTileKindAll);
      else
        iTileRetryCount = kTileRetrySteps;
    }
  }

  CSingleLock paint(&gPaintLock, TRUE);

  // The deferred start-up: counted only once the global objects exist, posted when the count
  // reaches 0. It stays 0 afterwards, so the command goes out once per run.
  // A post that cannot be delivered yet (no main window) is tried again next step.
  if (bogGlobalObjectsCreated && igStartupCountdown > 0) {
    if (igStartupCountdown > 1)
      igStartupCountdown = igStartupCountdown - 1;
    else if (pgMainWnd && PostMessage(pgMainWnd, WM_COMMAND, kCommandLoadData, 0))
      igStartupCountdown = 0;
  }

  // The view's DC draws only where the view is seen: the frame goes on around a dialog,
  // message box or popup menu in front, and never over it.
  if (!pgDisplay || !m_dc.m_hDC) return;
  CSingleLock lock(&pgDisplay->mtxDisplay);
  if (lock.Lock(kDisplayLockMs) && lock.IsLocked()) pgDisplay->Paint(m_dc);
}
