#include "pocket/core/dialog_helpers.h"

#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/shared_helpers.h"

namespace {

// Halving with rounding towards minus infinity, as the screen layout was computed.
int HalfDown(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

void CenterOnScreen(HWND dialog) {
  RECT client{};
  if (!GetClientRect(dialog, &client)) return;
  POINT origin{0, 0};
  if (HWND parent = GetParent(dialog)) ClientToScreen(parent, &origin);
  const int w = client.right - client.left, h = client.bottom - client.top;
  SetWindowPos(dialog, HWND_TOP, origin.x + HalfDown(240 - w), origin.y + HalfDown(320 - h), 0, 0, SWP_NOSIZE);
}

void SetStateColors(CDC* dc, unsigned state, float value) {
  const StateColors colours = ArrivalStateColors(state, value, fgArrivalMargin);
  dc->SetBkColor(colours.background);
  dc->SetTextColor(colours.text);
}

SHINITDLGINFO gFullScreenInit{SHIDIM_FLAGS, nullptr, SHIDIF_FULLSCREENNOMENUBAR};
KeyboardPreset gKeyboardPreset;
BYTE gWaypointKindFilter = 0xFF;
KeyboardRunner gKeyboardRunner = nullptr;

int RunKeyboard(HWND parent) { return gKeyboardRunner != nullptr ? gKeyboardRunner(parent) : 2; }

void EnterFullScreen(HWND dialog, HWND commandBar) {
  gFullScreenInit.hDlg = dialog;
  SHInitDialog(&gFullScreenInit);
  if (commandBar != nullptr) ShowWindow(commandBar, SW_HIDE);
  SetForegroundWindow(dialog);
  MoveWindow(dialog, 0, 0, igScreenWidth, igScreenHeight, TRUE);
  SHFullScreen(dialog, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
}

void LeaveFullScreen(HWND dialog, HWND commandBar) {
  if (commandBar != nullptr) ShowWindow(commandBar, SW_SHOW);
  gFullScreenInit.hDlg = dialog;
  gFullScreenInit.dwFlags |= SHIDIF_FULLSCREENNOMENUBAR;
  SHInitDialog(&gFullScreenInit);
  MoveWindow(dialog, 0, 0, igScreenWidth, igScreenHeight, TRUE);
  SetForegroundWindow(dialog);
  SHFullScreen(dialog, SHFS_HIDETASKBAR | SHFS_SHOWSIPBUTTON);
}

void SetKeyboardInput(const CString& text, int mode) {
  gKeyboardPreset.text = text;
  gKeyboardPreset.mode = mode;
  gKeyboardPreset.selectionStart = -1;
  gKeyboardPreset.selectionEnd = 0;
}

void DrawPercentBar(CDC* dc, const RECT& rect, float fraction) {
  // A comparison with NaN is false, so a fraction that is not a number counts as 0 too.
  if (!(fraction >= 0.0f && fraction <= 1.0f)) fraction = 0.0f;
  dc->FillSolidRect(&rect, 0x000000);
  const int barWidth = static_cast<int>((rect.right - rect.left - 6) * fraction);
  const RECT bar{rect.left + 3, rect.top + 3, rect.left + 3 + barWidth, rect.bottom - 3};
  dc->FillSolidRect(&bar, 0xFF0000);
  CFont* old = gButtonFont.GetSafeHandle() != nullptr ? dc->SelectObject(&gButtonFont) : nullptr;
  CString text;
  text.Format(L"%.0f %%", fraction * 100.0f);
  const SIZE size = dc->GetTextExtent(text);
  if (size.cx + 2 < barWidth) {
    const int barHeight = bar.bottom - bar.top;
    dc->SetTextColor(0xFFFFFF);
    dc->SetBkColor(0xFF0000);
    dc->TextOut(bar.left + HalfDown(barWidth - size.cx), bar.top + HalfDown(barHeight - size.cy), text);
  }
  if (old != nullptr) dc->SelectObject(old);
}
