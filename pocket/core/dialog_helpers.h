// Helpers that dialogs and label painting share: centring a dialog on the screen area of
// its parent frame, and the colours of an arrival-height label.
#pragma once

#include "base/wintypes.h"
#include "gdi/cdc.h"
#include "base/cstring.h"
#include "ui/shell.h"
#include "ui/window_api.h"

// Moves the dialog (size kept, top of the z-order) so that its client area is centred on
// the 240 x 320 screen area whose top-left corner is the client origin of its parent
// (the screen's corner when it has none).
void CenterOnScreen(HWND dialog);

// Background and text colour of an arrival-height label; `state` is the waypoint kind
// (low byte), `value` the arrival height compared with the arrival warning altitude.
void SetStateColors(CDC* dc, unsigned state, float value);

// Every dialog shows itself full screen when it becomes active: the shell's bars hidden,
// the dialog's command bar hidden, the dialog moved over the whole screen.
void EnterFullScreen(HWND dialog, HWND commandBar);
// The command bar and the input-panel button shown again; the task bar stays hidden.
void LeaveFullScreen(HWND dialog, HWND commandBar);
// The dialog-initialisation record of the full-screen routine (mask and flags set at
// start-up; the window is filled in per call).
extern SHINITDLGINFO gFullScreenInit;

// The on-screen keyboard's preset: text, layout (0..3) and selection (start -1: none, the
// caret goes to the end of the text).
struct KeyboardPreset {
  CString text;
  int mode = 0;
  int selectionStart = -1;
  int selectionEnd = 0;
};
extern KeyboardPreset gKeyboardPreset;
void SetKeyboardInput(const CString& text, int mode);
// Waypoint kinds the waypoint search takes (bit k = kind k, k = 0..3); the keyboard's
// check boxes set it in search mode.
extern BYTE gWaypointKindFilter;

// Opens the on-screen keyboard modally over `parent` with the preset and answers its
// result (1 OK, 0 cancelled by its own button, 2 cancelled by the system); the edited
// text is then in gKeyboardPreset.text. The keyboard dialog installs itself in
// gKeyboardRunner at start-up; without one nothing opens and the answer is 2.
using KeyboardRunner = int (*)(HWND parent);
extern KeyboardRunner gKeyboardRunner;
int RunKeyboard(HWND parent);

// A black frame with a blue bar for the fraction done (0..1; anything else counts as 0) and
// the percentage in white on the bar when it fits.
void DrawPercentBar(CDC* dc, const RECT& rect, float fraction);
