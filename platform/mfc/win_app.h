// The application and its user-interface thread: InitInstance, the run loop with idle
// processing and PreTranslateMessage, ExitInstance. The program defines one CWinApp object
// and calls AfxWinMain from main().
#pragma once

#include <memory>
#include <vector>

#include "mfc/wnd.h"
#include "ui/icons.h"
#include "ui/message_box.h"

class CDocTemplate;

class CWinThread : public CCmdTarget {
 public:
  DECLARE_DYNAMIC(CWinThread)
  CWnd* m_pMainWnd = nullptr;
  MSG m_msgCur{};

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // Runs messages until WM_QUIT; returns ExitInstance's result.
  virtual int Run();
  // Takes and dispatches one message; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Called while no message waits; TRUE asks for more idle time.
  virtual BOOL OnIdle(LONG count);
  CWnd* GetMainWnd() const { return m_pMainWnd; }
};

class CWinApp : public CWinThread {
 public:
  DECLARE_DYNAMIC(CWinApp)
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  LPCTSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOW;

  // Icon group resource `id` at the system's icon size (shared; see ui/icons.h).
  HICON LoadIcon(UINT id) const { return ::LoadIcon(m_hInstance, MAKEINTRESOURCE(id)); }
  HICON LoadIcon(LPCTSTR name) const { return ::LoadIcon(m_hInstance, name); }
  void AddDocTemplate(CDocTemplate* tmpl);  // the application owns it
  // Opens a new document through the first template (the single-document start).
  virtual void OnFileNew();
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;
  int ExitInstance() override;

 private:
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);
// Runs the application object: InitInstance, then the run loop (or ExitInstance at once
// when InitInstance fails).
int AfxWinMain();
