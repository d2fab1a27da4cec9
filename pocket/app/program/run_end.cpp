#include "run_end.h"

#include "base/ticks_time.h"
#include "host/stop_signals.h"
#include "mfc/framework.h"
#include "pocket/core/program_end.h"
#include "screenshot_clock.h"
#include "ui/dialog.h"

namespace {

constexpr UINT kCheckEveryMs = 100;

struct RunEnd {
  DWORD start = 0;
  DWORD limitMs = 0;  // 0: no limit
  const CScreenshotClock* shots = nullptr;
  HWND cancelled = nullptr;  // the last dialog asked to close
};
RunEnd gRunEnd;

bool EndDue() {
  if (platform::host::StopSignal() != 0) return true;
  if (gRunEnd.limitMs == 0 || GetTickCount() - gRunEnd.start < gRunEnd.limitMs) return false;
  return gRunEnd.shots == nullptr || gRunEnd.shots->Done();
}

void RunEndTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (!EndDue()) return;
  // Whatever loop runs the dialog cancelled here opens no other one after it.
  SetProgramEnding();
  // Closing the main window under a modal dialog would delete what the dialog's caller
  // still uses once the dialog returns. The dialog in front is cancelled first, once. A
  // question without a Cancel button ignores that: still in front at the next check, it
  // is ended without an answer (IDCANCEL, neither Yes nor No), so that no answer is given
  // on the pilot's behalf (the offer to recover a flight keeps the flight for the next
  // start) and the program still ends.
  if (platform::ui::CloseDialogInFront(gRunEnd.cancelled)) return;
  ::KillTimer(nullptr, id);
  // No modal loop runs: this is the application's own loop, which ends once the main
  // window is gone.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_CLOSE);
}

}  // namespace

void WatchForRunEnd(int runSeconds, const CScreenshotClock* shots) {
  gRunEnd.start = GetTickCount();
  gRunEnd.limitMs = static_cast<DWORD>(runSeconds) * 1000u;
  gRunEnd.shots = shots;
  ::SetTimer(nullptr, 0, kCheckEveryMs, &RunEndTimer);
}
