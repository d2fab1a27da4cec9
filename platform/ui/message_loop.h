// Hooks of the message loop for the host: how input from the screen and keys enters the
// windows, and how a scripted host feeds input while a (possibly nested) loop waits.
#pragma once

#include <functional>

#include "ui/window_api.h"

namespace platform::ui {

// Called by GetMessage on the installing thread when its queue is empty, before it waits.
// Returns true when it did something (injected input, moved the clock) so the loop looks
// again; false lets the loop wait. An empty function removes the hook.
void SetIdleHook(std::function<bool()> hook);

// Called by the installing thread's loop once no posted message is left, before it paints or
// lets a timer fall due: input that has come meanwhile goes ahead of both, as a device's does
// (a scripted tap's release, so that a timer its press started never comes between). Returns
// true when it queued input, so the loop looks again. An empty function removes the hook.
void SetInputHook(std::function<bool()> hook);

// The earliest tick at which a timer of the calling thread is due; false when none runs.
bool NextTimerDue(DWORD& due);

// Stylus and keys, in screen pixels. Each posts the messages that the native system would:
// WM_LBUTTONDOWN/WM_MOUSEMOVE/WM_LBUTTONUP to the capture window or the enabled window
// under the point (client coordinates), keys as WM_KEYDOWN/WM_CHAR/WM_KEYUP to the focus
// window, or WM_HOTKEY to the window that registered the key while that window takes input
// (a hot key of a window disabled by a modal window in front goes to the focus window as any
// key). Safe from any thread.
void StylusDown(int x, int y);
void StylusMove(int x, int y);
void StylusUp(int x, int y);
// The mouse moved without a button pressed (a hovering pointer; the stylus never does
// this): WM_MOUSEMOVE without MK_LBUTTON to the capture window or the enabled window under
// the point, and WM_MOUSELEAVE to a window that asked for it (TrackMouseEvent) once the
// pointer is no longer over it. While the stylus is down it is a StylusMove.
void PointerMove(int x, int y);
void KeyDown(UINT virtualKey);
void KeyUp(UINT virtualKey);
// A key press: down, the character (for keys that make one), up.
void KeyPress(UINT virtualKey);
void CharInput(wchar_t ch);

// Runs every message of the calling thread's queue (sent, posted, paint, due timers) and
// returns when nothing is left; WM_QUIT is left in the queue. Returns false if WM_QUIT
// is pending.
bool DispatchPending();

// True while a WM_QUIT waits in the calling thread's queue. A modal loop that WM_QUIT ends
// leaves it there for the loops outside, so a caller that would open a dialog again once
// one has ended (a page cycle, a question asked again) looks here and ends instead.
bool QuitPending();

}  // namespace platform::ui
