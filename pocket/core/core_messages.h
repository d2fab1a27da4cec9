// Messages of the core to the user. The window layer installs the real message box; until
// then (and in tools and tests) a handler may be set. Without one, a question is answered
// "No" and a notice "OK", so that nothing is ever done on the user's behalf.
#pragma once
#include "base/cstring.h"

inline constexpr UINT kMbOk = 0x0;
inline constexpr UINT kMbYesNo = 0x4;
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

using CoreMessageHandler = int (*)(const CString& text, UINT type);
void SetCoreMessageHandler(CoreMessageHandler handler);
int CoreMessageBox(const CString& text, UINT type);

// What a reader could not take from a file the program writes back, told to the pilot:
// "pocket*Sorvane could not read N line(s) of the <what>\r\n\r\n'<path>'", the first of
// them with its number, then `after` (where the lines are kept).
CString LinesNotReadText(const wchar_t* what, const CString& path, int count, int firstNumber,
                         const CString& firstLine, const CString& after);

// A save the pilot asked for (QUIT, a settings page, a task, the recorder link) could not
// write the settings file, the turnpoint file or both: the old files stay, and he is told.
void TellFilesNotSaved(BOOL settings, BOOL turnpoints);
