#include "thread_2d.h"

#include <vector>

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
#include "ui/window_sight.h"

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
// the windows above the view: while a dialog, message box, menu or popup lies in front,
// drawing would paint over it, so the frame waits until nothing covers the view.
HWND CThread2D::View() const { return m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr; }

bool CThread2D::CoveredByAnotherWindow() const { return ViewCoveredByAnotherWindow(View()); }

HWND WindowInFrontOfView(HWND view) {
  if (view == nullptr) return nullptr;
  // A popup menu or a tool window is in front without being the foreground window.
  const std::vector<HWND> front = platform::ui::WindowsInFrontOf(view);
  if (!front.empty()) return front.front();
  const HWND foreground = GetForegroundWindow();
  // A window in front that is gone or hidden covers nothing.
  if (foreground == nullptr || !IsWindow(foreground) || !IsWindowVisible(foreground)) return nullptr;
  HWND root = view;
  while (HWND parent = GetParent(root)) root = parent;
  return foreground != root ? foreground : nullptr;
}

bool ViewCoveredByAnotherWindow(HWND view) { return WindowInFrontOfView(view) != nullptr; }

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
    platform::ui::NoteWindowDrawn(View(), m_dc.m_hDC);
    // A window that opened while the frame was drawn may have been painted over: it
    // draws itself again, and the next frames wait for it to close.
    for (const HWND front : platform::ui::WindowsInFrontOf(View())) InvalidateRect(front, nullptr, TRUE);
  }
}
