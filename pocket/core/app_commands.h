// The commands worker threads post to the main view (WM_COMMAND with the id in wParam), and
// the framework commands the program posts to itself.
#pragma once
#include "base/wintypes.h"

inline constexpr UINT kCommandLoadData = 32798;          // deferred start-up, posted once
inline constexpr UINT kCommandAirspaceAlarmDialog = 32833;
inline constexpr UINT kCommandRestartSerial = 32836;     // the position thread's watchdog
inline constexpr UINT kCommandChecklist = 32837;
inline constexpr UINT kCommandTellPilot = 32891;          // a worker's message (TellPilotLater)
inline constexpr UINT kCommandAppExit = 57665;           // the framework's exit command
inline constexpr UINT kCommandAppAbout = 57664;          // the framework's about command
inline constexpr UINT kCommandFileNew = 57600;
