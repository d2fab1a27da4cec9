// The serial port between the glide computer's serial thread and the recorder-link
// program: the serial thread owns the port, other code asks it to close or open the port
// by setting the port state and waits until the thread has moved on.
#pragma once
#include "base/wintypes.h"
#include "gdi/gdi_types.h"

class CWnd;

inline constexpr int kPortStateOpen = 1;   // open requested
inline constexpr int kPortStateOpened = 3;
inline constexpr int kPortStateClose = 6;  // close requested

// Hands port state `state` to the serial thread and waits (at most 5 s for the thread to
// run, 3 s for the port mutex, 5 s for the thread to take the request up). Without a
// running serial thread the state is set directly.
void LoopFor(int state);
// Entry 21: closes the port, writes the turnpoint file, runs "\qv_Prog\qv_conn.exe -m1" and
// waits for it to end, then reopens the port. A stop signal while it runs asks it to end
// (and waits a bounded time for that), so that the glide computer ends too. Result -1.
int MenuRunConnect();
// Command 32836 (the position thread's watchdog): restarts the serial thread without
// losing the flight data.
void OnRestartThreadSerial(CWnd* view, HDC hdc);
