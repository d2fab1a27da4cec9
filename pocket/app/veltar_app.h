// The application object, its frame and its (empty) document. The view, which carries
// start-up and shut-down, is in veltar_view.h.
#pragma once
#include "mfc/framework.h"

class CVeltarapp : public CWinApp {
 public:
  DECLARE_DYNAMIC(CVeltarapp)
  // Raises the user-interface thread to highest priority, saves the five system colours it
  // overrides and creates the global pens and brushes.
  CVeltarapp();
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override { return CWinApp::PreTranslateMessage(msg); }

 private:
  COLORREF m_savedColours[5] = {};
  HBRUSH m_buttonBrush = nullptr;
};

class CVeltarframe : public CFrameWnd {
 public:
  DECLARE_DYNCREATE(CVeltarframe)
  // Creates the position-source registry; the destructor deletes it.
  CVeltarframe();
  ~CVeltarframe() override;
  // The frame's command bar (menu 128: exit and about), made with the frame and kept hidden:
  // the pocket's screen belongs to the map, so the bar never shows and takes no tap.
  HWND CommandBar() const { return m_commandBar; }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  // The frame is the main window: its end ends the message loop.
  void OnDestroy() override;

 private:
  HWND m_commandBar = nullptr;
};

class CVeltardoc : public CDocument {
 public:
  DECLARE_DYNCREATE(CVeltardoc)
};

// Copies the program and its files from the storage card it was started from into
// \qv_Prog\ and tells the user how that went; the program then exits.
void RunMemoryCardInstallation(CWnd* mainWindow);
