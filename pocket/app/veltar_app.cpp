#include "pocket/app/veltar_app.h"

#include "pocket/app/program_icon.h"
#include "ui/icons.h"

#include "kernel/sync.h"
#include "pocket/app/position_bridge.h"
#include "pocket/core/app_commands.h"
#include "pocket/app/program_strings.h"
#include "pocket/app/veltar_view.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/image_decode_lock.h"
#include "pocket/core/startup_state.h"
#include "ui/command_bar.h"
#include "ui/shell.h"

IMPLEMENT_DYNAMIC(CVeltarapp, CWinApp)
IMPLEMENT_DYNCREATE(CVeltarframe, CFrameWnd)
IMPLEMENT_DYNCREATE(CVeltardoc, CDocument)

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kCommandBarId = 0xE800;  // the framework's standard tool-bar identifier
constexpr WORD kFrameMenu = 128;

// The frame's menu: the framework's exit and about commands.
void RegisterFrameMenu() {
  static const bool registered = [] {
    platform::ui::RegisterMenuTemplate(kFrameMenu, {{L"Exit", kCommandAppExit}, {L"About", kCommandAppAbout}});
    return true;
  }();
  (void)registered;
}

// The system colours the program sets for its whole run, and their values.
constexpr INT kColourIndices[5] = {COLOR_SCROLLBAR | SYS_COLOR_INDEX_FLAG, COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG,
                                   COLOR_GRAYTEXT | SYS_COLOR_INDEX_FLAG, COLOR_BTNSHADOW | SYS_COLOR_INDEX_FLAG,
                                   COLOR_3DDKSHADOW | SYS_COLOR_INDEX_FLAG};
constexpr COLORREF kRunColours[5] = {0xC0C0C0, 0xC0C0C0, 0x404040, 0x404040, 0x202020};

}  // namespace

CVeltarapp::CVeltarapp() : CWinApp(L"pocket*Sorvane") {
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  for (int i = 0; i < 5; ++i) m_savedColours[i] = ::GetSysColor(kColourIndices[i]);
  CreateGlobalPensAndBrushes();
}

BOOL CVeltarapp::InitInstance() {
  ::SetSysColors(5, kColourIndices, kRunColours);
  // Before the view's start-up, which reads the language and the device names from it.
  RegisterProgramStrings();
  m_buttonBrush = ::CreateSolidBrush(::GetSysColor(COLOR_SCROLLBAR));
  AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CVeltardoc), RUNTIME_CLASS(CVeltarframe),
                                        RUNTIME_CLASS(CVeltarview)));
  OnFileNew();
  if (m_pMainWnd == nullptr) return FALSE;
  if (bogInstallMode) RunMemoryCardInstallation(m_pMainWnd);
  return TRUE;
}

int CVeltarapp::ExitInstance() {
  const int result = CWinApp::ExitInstance();
  ::SetSysColors(5, kColourIndices, m_savedColours);
  if (m_buttonBrush != nullptr) ::DeleteObject(m_buttonBrush);
  m_buttonBrush = nullptr;
  return result;
}

CVeltarframe::CVeltarframe() { CreatePositionSourceRegistry(); }

CVeltarframe::~CVeltarframe() { DeletePositionSourceRegistry(); }

int CVeltarframe::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  RegisterFrameMenu();
  m_commandBar = CommandBar_Create(AfxGetInstanceHandle(), m_hWnd, kCommandBarId);
  if (m_commandBar == nullptr || !CommandBar_InsertMenubar(m_commandBar, AfxGetInstanceHandle(), kFrameMenu, 0) ||
      !CommandBar_AddAdornments(m_commandBar, 0, 0))
    return -1;
  CommandBar_Show(m_commandBar, FALSE);
  ModifyStyle(WS_THICKFRAME, 0);
  // The program's icon stands for the window wherever the system shows one.
  RegisterProgramIcon();
  const HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(kProgramIcon));
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  MoveWindow(0, 0, kScreenWidth, kScreenHeight);
  SetForegroundWindow();
  return 0;
}

void CVeltarframe::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CFrameWnd::OnActivate(state, other, minimized);
  if (state != WA_ACTIVE) return;
  MoveWindow(0, 0, igScreenWidth, igScreenHeight);
  SetForegroundWindow();
  ShowWindow(SW_SHOW);
  SHFullScreen(m_hWnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
}

void CVeltarframe::OnDestroy() {
  CFrameWnd::OnDestroy();
  ::PostQuitMessage(0);
}
