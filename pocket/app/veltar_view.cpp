#include "pocket/app/veltar_view.h"

#include "base/ticks_time.h"
#include "kernel/registry.h"
#include "pocket/app/app_links.h"
#include "pocket/app/global_objects.h"
#include "pocket/app/menu_entries.h"
#include "pocket/app/position_links.h"
#include "pocket/app/startup_links.h"
#include "pocket/app/view_commands.h"
#include "pocket/app/worker_threads.h"
#include "pocket/core/action_assignment.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/checklist.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/device_identity.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/gps_radio.h"
#include "pocket/core/ini_file.h"
#include "pocket/core/log_file.h"
#include "pocket/core/main_window.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/startup_state.h"
#include "pocket/core/system_info.h"
#include "pocket/core/text_format.h"
#include "pocket/core/text_parse.h"
#include "pocket/core/thread_gdi.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/turnpoint_file_guard.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/flight/wind_store.h"
#include "pocket/map/map_files.h"
#include "pocket/map/tile_layers.h"
#include "pocket/position/recovery_file.h"

IMPLEMENT_DYNCREATE(CVeltarview, CView)

namespace {

constexpr const wchar_t* kObexKey = L"SOFTWARE\\Microsoft\\Obex";

// Infra-red beaming is switched off while the program runs (it would answer every device
// that comes near); the old state is restored at shut-down.
void SwitchInfraredOff() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kObexKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueEx(key, L"IsEnabled", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS) {
    igSavedIrState = static_cast<int>(value);
    WriteLogLine(L"I: Automatic IR %d saved before it was switched off.\r\n", igSavedIrState);
    const DWORD off = 0;
    RegSetValueEx(key, L"IsEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
  } else {
    WriteLogLine(L"E: Unable to query IR status.\r\n");
  }
  RegCloseKey(key);
}

void RestoreInfrared() {
  if (igSavedIrState == -1) return;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kObexKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  const DWORD value = static_cast<DWORD>(igSavedIrState);
  RegSetValueEx(key, L"IsEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

}  // namespace

void CVeltarview::OnDraw(CDC* /*dc*/) {}

int CVeltarview::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  pgMainWnd = m_hWnd;
  m_pClientDC = new CClientDC(this);
  CClientDC dc(this);
  gDeviceId = L"Not_yet_acquired";
  ReadSystemInfo();
  crDialogBackground = ::GetSysColor(COLOR_SCROLLBAR);
  // Every link of the lower layers first: the objects made next reach upwards through them.
  InstallApplicationLinks();
  CreateGlobalObjects(&dc, sgProgramFilePath);
  CreateDisplayObjects(m_pClientDC->GetSafeHdc());
  BuildMainMenu();
  pgChecklist = new CChecklist();
  SetDefaultAssignments(TRUE, TRUE, TRUE, FALSE, gSystemInfo.sModel == L"hx4700");
  const CString loaded = pgIniFile != nullptr ? pgIniFile->Load(0) : CString();
  if (sVersion.Compare(L"V3.60") < 0) {
    igCircleMode = 47;
    igWindSource = 129;
    const BOOL rows[5] = {TRUE, FALSE, TRUE, TRUE, TRUE};
    for (int i = 0; i < 5; ++i) gOptimisationActive[i] = rows[i];
  }
  ValidateScreenGeometry();
  if ((igInputFlags & 0x4) != 0 && pgPolar != nullptr)
    pgPolar->SetFromCoefficients(gFlightComputerPolar[0], gFlightComputerPolar[1], gFlightComputerPolar[2]);
  pgQuennet = new CQuennet();
  if (GetField(loaded, L";", 1) == L"incompatible") {
    CString text;
    text.Format(L"INI file '%s' is NOT compatible with pocket*Sorvane %s.\r\n\r\nActivating defaults. Polar curve has "
                L"been reset to \"1-26E\".",
                (LPCTSTR)GetField(loaded, L";", 0), kProgramVersion);
    CoreMessageBox(text, kMbOk);
  }
  if (pgWind != nullptr) pgWind->SetAltitudeRange(800);
  const bool terrainMissing = FindDataFile(L"pSorvaneRA.map", CString(), TRUE).IsEmpty();
  ApplyDisplaySettings(terrainMissing);
  CreateLateGlobalObjects(&dc);
  gAirspace.SetOwnerView(this);
  ResetTilesAndBoxes();
  ConnectFlightObjects();
  bogThreadsStarted = FALSE;
  if (!bogInstallMode) {
    StartWorkerThreads(this, m_pClientDC->GetSafeHdc());
    igStartupCountdown = 5;
  }
  SwitchInfraredOff();
  SwitchBtAutoconnect(0);
  GrabHardwareKeys();
  ResumeWorkers();
  ShowMacCreadyBox();
  return 0;
}

void CVeltarview::OnLoadData() {
  PauseWorkers();
  gDeviceId = GetDeviceId();
  bogStartupDataLoaded = TRUE;
  void* window = CreateStartupWindow(this);
  if (window != nullptr) {
    const DWORD start = GetTickCount();
    Sleep(50);
    SetStartupCountWindow(window);
    gWaypoint.Load(L"airport.txt", TRUE);
    gWaypoint.Load(L"turnpoint.txt", FALSE);
    const CWaypoint::FileReport turnpointFile = gWaypoint.LastFileReport();
    if (pgTasks != nullptr) pgTasks->ReadRoutes(L"turnpoint.txt");
    gWaypoint.SortAndMerge();
    gAirspace.Load(L"airspace.txt");
    gAirspace.AddMaxAltitudeAirspace(gMaxAltitude);
    // The classes the file styles are drawn so from the tiles invalidated below on.
    ApplyAirspaceClassStyles(gAirspace);
    RecoverInterruptedFlight();
    SetStartupCountWindow(nullptr);
    // The window stays at least 8 s, so the pilot can read what was loaded.
    const DWORD elapsed = GetTickCount() - start;
    Sleep(elapsed < 8000 ? 8000 - elapsed : 50);
    DestroyStartupWindow(window);
    // Told once the start-up window is gone, while the workers still wait.
    CheckTurnpointFileRead(turnpointFile, pgTasks != nullptr ? pgTasks->iRouteLinesRead : 0,
                           pgTasks != nullptr ? pgTasks->routeLinesNotRead : LinesNotRead());
  }
  SelectTask(igActiveTask);
  if (igActiveTask >= 100 && igActiveTask <= 105) SetDisplayGoalSlot(igActiveTask - 100);
  if (pgRecoveryFile != nullptr) pgRecoveryFile->TaskSelected();
  InvalidateAllTiles();
  ResumeWorkers();
  if (sVersion != L"V0.00" && sVersion.Compare(kProgramVersion) < 0) {
    CString text;
    text.Format(L"You just launched a new q*V version:\r\nPrevious version = %s\r\nCurrent version = %s\r\n\r\nWould "
                L"you like to change the assignment of menu items, keys or screen corners?",
                (LPCTSTR)sVersion, kProgramVersion);
    if (CoreMessageBox(text, kMbYesNo) == kIdYes) RunResetDefaultsDialog();
  }
  if (!bogInstallMode) CheckTerrainData();
  OfferStartupChecklist();
  StartStartupReplay();
}

BOOL CVeltarview::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kCommandLoadData:
      OnLoadData();
      return TRUE;
    default:
      return HandlePostedCommand(LOWORD(wParam), lParam) ? TRUE : CView::OnCommand(wParam, lParam);
  }
}

void CVeltarview::OnDestroy() {
  CView::OnDestroy();
  StopWorkerThreads();
  // A run ended before the start-up selected the task still keeps the records it held.
  if (pgRecoveryFile != nullptr) pgRecoveryFile->TaskSelected();
  RestoreInfrared();
  SwitchBtAutoconnect(1);
  CloseMapFiles();
  if (!bogQuitSaved && !bogInstallMode) {
    SaveSettingsFile();
    if (pgTasks != nullptr) WriteTurnpointFile();
  }
  DeleteDisplayObjects();
  DeleteGlobalObjects();
  delete pgChecklist;
  pgChecklist = nullptr;
  delete m_pClientDC;
  m_pClientDC = nullptr;
  WriteLogLine(L"I: Terminating pocket*Sorvane %s on %s (%.3f).\r\n", kProgramVersion, (LPCTSTR)FormatLocalDate(),
               GetTickCount() * 0.001);
  WriteLogLine(L"---\r\n");
  CloseLogFiles();
  if (pgMainWnd == m_hWnd) pgMainWnd = nullptr;
}
