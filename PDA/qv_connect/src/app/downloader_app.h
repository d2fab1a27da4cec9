// CDownloaderApp: the recorder-link program from start to end. Its construction opens the
// settings store (the program's path with ".ini.txt"), so that every settings item made later
// reads from it; InitInstance opens the log, makes the Start-menu shortcut on a first start,
// builds the document, loads the turnpoint database, runs the main sheet and answers FALSE,
// so the program ends when the sheet closes; its destruction writes the settings.
#pragma once

#include "base/cstring.h"
#include "mfc/framework.h"

class CDownloaderApp : public CWinApp {
 public:
  CDownloaderApp();
  ~CDownloaderApp() override;

  BOOL InitInstance() override;
  // Whether the settings could be written at the end (known after destruction's save).
  static bool LastSettingsSaveFailed();

  // The shortcut and its target on this handheld.
  static CString ShortcutPath();
  static CString ShortcutTarget();
  // The program's file without extension: where the settings file and the log go.
  static CString ProgramBase();
};
