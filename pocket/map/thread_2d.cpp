#include "thread_2d.h"

#include "display.h"
#include "kernel/sync_classes.h"
#include "paint_lock.h"
#include "tiles.h"
#include "tiles_lock.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/main_window.h"
#include "pocket/core/startup_state.h"
#include "mfc/framework.h"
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

// The frame is drawn straight into the view's device context, which does not clip away
// the windows above the view: while a dialog or message box is in front, drawing would
// paint over it, so the frame waits until the program's own window is in front again.
bool CThread2D::CoveredByAnotherWindow() const {
  return ViewCoveredByAnotherWindow(m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr);
}

bool ViewCoveredByAnotherWindow(HWND view) {
  HWND front = GetForegroundWindow();
  // A window in front that is gone or hidden covers nothing.
  if (view == nullptr || front == nullptr || !IsWindow(front) || !IsWindowVisible(front)) return false;
  HWND root = view;
  while (HWND parent = GetParent(root)) root = parent;
  return front != root;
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

  if (!pgDisplay || !m_dc.m_hDC || CoveredByAnotherWindow()) return;
  CSingleLock lock(&pgDisplay->mtxDisplay);
  if (lock.Lock(kDisplayLockMs) && lock.IsLocked()) {
    pgDisplay->Paint(m_dc);
    lock.Unlock();
  }
}
