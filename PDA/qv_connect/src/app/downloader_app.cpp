#include "PDA/qv_connect/src/app/about_dlg.h"
#include "PDA/qv_connect/src/app/file_browser_dlg.h"
#include "PDA/qv_connect/src/app/options_dlg.h"
#include "PDA/qv_connect/src/app/downloader_app.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/main_property_sheet.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/file_path_parts.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "PDA/qv_connect/src/data/data_log.h"
#include "ui/list_view.h"
#include "ui/shell.h"
#include "ui/string_table.h"

namespace {

bool gSettingsSaveFailed = false;

CString LoadText(UINT id) {
  wchar_t buffer[256] = {};
  LoadString(nullptr, id, buffer, 256);
  return buffer;
}

}  // namespace

CString CDownloaderApp::ProgramBase() {
  const FileSpec program(FileSpec::kProgramFile);
  return program.GetFolder() + program.GetName();
}

CString CDownloaderApp::ShortcutPath() {
  wchar_t folder[MAX_PATH] = {};
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, CSIDL_STARTMENU, &list) == S_OK) {
    SHGetPathFromIDList(list, folder);
    LPMALLOC allocator = nullptr;
    if (SHGetMalloc(&allocator) == S_OK) allocator->Free(list);
  }
  return CString(folder) + L"\\qv-Connect.lnk";
}

CString CDownloaderApp::ShortcutTarget() { return FileSpec(FileSpec::kProgramFolder).GetFolder() + L"qv_conn.exe"; }

CDownloaderApp::CDownloaderApp() : CWinApp(L"qv_conn") { OpenGlobalIni(ProgramBase() + L".ini.txt"); }

CDownloaderApp::~CDownloaderApp() {
  gSettingsSaveFailed = !CloseGlobalIni();
  QV_LOG_INFO(L"normal exit qv_connect\n");
  qvdata::SetLogSink({});
  CloseDebugLog();
}

bool CDownloaderApp::LastSettingsSaveFailed() { return gSettingsSaveFailed; }

BOOL CDownloaderApp::InitInstance() {
  OpenDebugLog(ProgramBase() + L".log", kLogLevelInfo);
  // The database, the turnpoint file readers and the airspace import report into the same
  // log, what they rejected included.
  qvdata::SetLogSink([](qvdata::LogLevel level, const std::wstring& line) {
    CDebugLog* log = GetDebugLog();
    log->SetLine(0);
    log->SetSourceFile("qv_data");
    if (level == qvdata::LogLevel::Error) LogError(log, L"%s", line.c_str());
    else if (level == qvdata::LogLevel::Info) LogInfo(log, L"%s", line.c_str());
  });
  RegisterQvResources();
  const CString version = LoadText(IDS_APP_VERSION);
  QV_LOG_INFO(L"starting qv_connect version %s\n", version.GetString());

  const CString shortcut = ShortcutPath();
  if (!FileExists(shortcut)) {
    QV_LOG_INFO(L"startup entry '%s'does not exist\n", shortcut.GetString());
    const CString target = ShortcutTarget();
    QV_LOG_INFO(L"create entry for %s\n", target.GetString());
    if (!SHCreateShortcut(shortcut, target)) QV_LOG_ERROR(L"create entry for %s\n", target.GetString());
  }
  {
    CFDRDocument document;
    BeginWaitCursor();
    document.LoadDatabase(CString(), true);
    CFDRDatabase& database = document.GetDatabase();
    if (!database.SetDeclaredRoute(document.GetRouteId()) && database.GetRouteCount() > 0) {
      document.SetRouteId(database.GetRoute(0)->GetId());
      database.SetDeclaredRoute(document.GetRouteId());
    }
    EndWaitCursor();
    CMainPropertySheet::sRunOptions = RunOptionsSheet;
    CMainPropertySheet::sRunAbout = RunAboutWindow;
    InstallFileBrowser();
    CMainPropertySheet sheet(&document, LoadText(IDS_APP_TITLE));
    m_pMainWnd = &sheet;
    sheet.DoModal();
    m_pMainWnd = nullptr;
  }
  return FALSE;
}
