/*
 * Creates the long-lived objects in two steps, deletes them at the end, and brings stored screen
 * positions back into range. CreateGlobalObjects settles the folders first, because the recovery
 * file, the logs and the free-space report build their paths from them; the stores and calculators
 * follow. CreateLateGlobalObjects adds the label fonts, name tables and remaining objects. A log
 * or recovery file that cannot be opened is deleted and its pointer set to null, so a null pointer
 * means that the run goes on without that file.
 */
#include "pocket/app/global_objects.h"


#include "base/ticks_time.h"
#include "gdi/cdc.h"
#include "kernel/file_ops.h"
#include "pocket/app/polar_settings_link.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/file_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/ini_file.h"
#include "pocket/core/layer_flags.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/startup_state.h"
#include "pocket/core/system_info.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/dlg_goals_goto.h"
#include "pocket/dialogs/dlg_keyboard.h"
#include "pocket/dialogs/picture_resources.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/fai_area.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/polar_table.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/thermal_hotspot.h"
#include "pocket/flight/thermal_store.h"
#include "pocket/flight/wind_store.h"
#include "pocket/map/alt_radar.h"
#include "pocket/map/map_files.h"
#include "pocket/map/map_icons.h"
#include "pocket/map/projections.h"
#include "pocket/map/zoom_table.h"
#include "pocket/position/flarm.h"
#include "pocket/position/nmea_log.h"
#include "pocket/position/recovery_file.h"
#include "pocket/position/thread_serial.h"
#include "ui/string_table.h"

namespace {

// Taking the pointer by reference lets the helper clear the caller's own variable. A second call
// then deletes null, which does nothing, and later null checks still work.
template <class T>
void DeleteAndClear(T*& object) {
  delete object;
  object = nullptr;
}

// Mem.txt and the log lines about the free space of every data folder.
void ReportFreeSpace() {
  CLineFile report(sgProgramFolder + L"Mem.txt");
  const BOOL reportOpen = report.Open(0x1001, TRUE);
  for (int i = 0; i < igDataFolderCount; ++i) {
    // 0xFFFFFFFF is the largest value a UINT holds, so the log line presents it as a lower limit
    // with "At least".
    const UINT free = FreeSpaceOfDataFolder(i);
    WriteLogLine(L"I:    %s: %s%u bytes free.\r\n", (LPCTSTR)(gDataFolders[i] + L"\\qv_Data"),
                 free == 0xFFFFFFFFu ? L"At least " : L"", free);
    // The last folder of the list is logged but left out of Mem.txt: three folders give three log
    // lines and two report lines.
    if (reportOpen && i < igDataFolderCount - 1) {
      CString line;
      line.Format(L"%s:%d", (LPCTSTR)gDataFolders[i], static_cast<int>(free));
      report.WriteLine(line);
    }
  }
  if (reportOpen) report.Close();
}

// LogNMEA.txt on the storage card with the most room (at least 1,000,000 bytes free).
void OpenNmeaLog() {
  const CString folder = sGetBestDataPath(1000000, FALSE);
  if (folder.IsEmpty()) {
    WriteLogLine(L"I: NMEA logging impossible: No memory card available or unsufficient free memory.\r\n");
    return;
  }
  CString path = folder;
  // The folder may already end in a backslash, as a root does; a second one must not be added.
  if (path.Right(1) != L"\\") path += L"\\";
  path += L"LogNMEA.txt";
  BOOL truncate = FALSE;
  // The pilot is asked only above 1,000,000 bytes. A smaller file, or the answer No, keeps the old
  // content and new lines are appended.
  if (FileSizeOf(path) > 1000000) {
    CString text;
    text.Format(L"Do you wish to delete the large logger protocol file '%s'?", (LPCTSTR)path);
    truncate = CoreMessageBox(text, kMbYesNo) == kIdYes;
  }
  pgNmeaLogFile = new CLogFile(path);
  // The first mode starts the file afresh and the second appends, as the append value in the log
  // line below reports.
  if (!pgNmeaLogFile->Open(truncate ? 0x1001 : 0x3001, TRUE)) {
    WriteLogLine(L"E: Unable to open %s.\r\n", (LPCTSTR)path);
    DeleteAndClear(pgNmeaLogFile);
    return;
  }
  WriteLogLine(L"I: NMEA logging on %s; append=%d.\r\n", (LPCTSTR)path, truncate ? 0 : 1);
}

// An id without a string gives an empty text, so callers need no null check.
CString LoadAppString(UINT id) {
  const std::wstring* text = platform::ui::FindString(id);
  return text != nullptr ? CString(text->c_str()) : CString();
}

}  // namespace

void SetMapStyleDefaults(uint32_t (&row)[8]) {
  for (int level = 0; level < 8; ++level) row[level] = kDefaultLayerFlags[level];
}

void CreateGlobalObjects(CDC* dc, const CString& programFile) {
  SetMapStyleDefaults(gLayerFlags[0]);
  SetMapStyleDefaults(gLayerFlags[1]);
  // Without a usable device context the screen size keeps the values it had.
  if (dc != nullptr && dc->GetSafeHdc() != nullptr) {
    igScreenWidth = dc->GetDeviceCaps(HORZRES);
    igScreenHeight = dc->GetDeviceCaps(VERTRES);
  }
  sgLanguage = LoadAppString(57345);
  // Only the English string table replaces the six unit choices; with another language gUnitChoice
  // is left as it was.
  if (sgLanguage == L"English") {
    static constexpr int kEnglishUnits[6] = {6, 6, 2, 8, 7, 13};
    for (int i = 0; i < 6; ++i) gUnitChoice[i] = kEnglishUnits[i];
  }
  CreateAirspaceTools();
  CreateFixedFonts();
  // Every text field of the program types through the one keyboard dialog.
  InstallKeyboardDialog();
  RegisterPictureResources();

  // Folders: the storage root is the parent of a program folder named qv_Prog.
  CString programFolder, fileName, parent;
  // A path that cannot be split falls back to the root folder, so the folder set-up below still
  // has something to start from.
  if (!SplitPath(programFile, programFolder, fileName, parent)) programFolder = L"\\";
  // Must come before everything that uses sgProgramFolder, sgDataFolder or gDataFolders: the
  // directory check, the recovery file, the logs and the card test.
  InitDataFolders(programFolder);
  for (const CString& folder : {sgProgramFolder, sgDataFolder})
    if (!PathExists(folder, TRUE)) CreateDirectory(folder, nullptr);

  // The recovery file is kept open for the whole run; every B record is flushed at once.
  pgRecoveryFile = new CRecoveryFile(sgProgramFolder + L"Rec.txt");
  if (!pgRecoveryFile->Open(CRecoveryFile::kOpenMode, TRUE)) DeleteAndClear(pgRecoveryFile);
  // A flight that begins before the start-up has selected its task waits for the task.
  if (pgRecoveryFile != nullptr) pgRecoveryFile->HoldUntilTaskSelected();
  pgLogFile = new CLogFile(sgProgramFolder + L"Log.txt");
  // This is the appending mode, so the log keeps earlier runs and the dashes written next show
  // where this one begins.
  if (!pgLogFile->Open(0x3001, TRUE)) DeleteAndClear(pgLogFile);
  WriteLogLine(L"---\r\n");
  WriteLogLine(L"I: Starting pocket*Sorvane %s on %s (%.3f).\r\n", kProgramVersion, (LPCTSTR)FormatLocalDate(),
               GetTickCount() * 0.001);
  WriteLogLine(L"I: Model='%s'\r\n", (LPCTSTR)gSystemInfo.sModel);
  WriteLogLine(L"I: OS-Version: %d.%d (build %d); ID=%d\r\n", static_cast<int>(gSystemInfo.osVersion.dwMajorVersion),
               static_cast<int>(gSystemInfo.osVersion.dwMinorVersion),
               static_cast<int>(gSystemInfo.osVersion.dwBuildNumber),
               static_cast<int>(gSystemInfo.osVersion.dwPlatformId));
  WriteLogLine(L"I: File executed=%s\r\n", (LPCTSTR)programFile);
  WriteLogLine(L"I: Main directories: Program=%s; Data=%s\r\n", (LPCTSTR)sgProgramFolder, (LPCTSTR)sgDataFolder);
  WriteLogLine(L"I: Possible qv_Data-paths on mem cards = %d.\r\n", igCardRootCount);
  WriteLogLine(L"I: Possible qv_Data-paths = %d.\r\n", igDataFolderCount);

  // Started from a storage card: the program installs itself and exits.
  for (int i = 0; i < igCardRootCount; ++i) {
    // The backslash at the end makes the comparison stop at a whole folder name: "\Card\" matches
    // "\Card\qv_Prog\" but not "\Card2\qv_Prog\". Case is ignored.
    const CString root = gDataFolders[i] + L"\\";
    if (programFolder.GetLength() >= root.GetLength() &&
        programFolder.Left(root.GetLength()).CompareNoCase(root) == 0)
      bogInstallMode = TRUE;
  }
  bogGlobalObjectsCreated = TRUE;
  ReportFreeSpace();
  OpenNmeaLog();

  // No shortcut is made here in install mode, since it would point at the program on the card;
  // CopyProgramFromCard makes one for the installed copy. In a normal start a failed shortcut is
  // only logged.
  if (bogInstallMode) {
    CloseMapFiles();
  } else {
    const CString error = CreateStartMenuShortcut(programFile);
    if (!error.IsEmpty()) WriteLogLine(L"%s\r\n", (LPCTSTR)error);
    FindMapFiles();
  }
  pgTaskCompletion = new CTaskCompletion();
  gProjections.Load(FALSE);
  // The goals dialog is built on a reference to the task store, so pgTasks has to exist first.
  // DeleteGlobalObjects removes the two in the opposite order for the same reason.
  pgTasks = new CTasks();
  pgGoalMemory = new CDlgGoals(*pgTasks);
  pgOptimizations = new COptimizations();
  pgFaiArea = new CFaiArea();
  igPolarTypeCount = 115;
  pgPolar = new CPolar();
  pgArrival = new CArrival();
  pgHotspot = new CHotspot();
  pgWind = new CWind();
  pgWatchedAirspaces = new CWatchedAirspaces(gAirspace);
  pgIniFile = new CIniFile();
}

void CreateScreenFont(int screen, int level) {
  if (screen < 0 || screen > 2 || level < 0 || level >= kZoomLevels) return;
  // Screens 0 and 1 each have their own row of map fonts, while screen 2 takes the profile fonts.
  // The range check above keeps both indexes inside their arrays.
  CFont& font = screen < 2 ? gMapLabelFonts[screen][level] : gProfileLabelFonts[level];
  // The old GDI font is released before the same CFont is filled again, so repeated calls do not
  // leak handles. A label height of 0 then leaves this level without a font.
  if (font.GetSafeHandle() != nullptr) font.DeleteObject();
  const int height = GetZoomLabelSize(screen, level), weight = GetZoomLabelWeight(screen, level);
  if (height != 0) CreateSimpleFont(font, height, weight, screen < 2 ? L"Verdana" : L"Tahoma");
}

void CreateLateGlobalObjects(CDC* /*dc*/) {
  for (int screen = 0; screen < 2; ++screen)
    for (int level = 0; level < kZoomLevels; ++level) CreateScreenFont(screen, level);
  for (int level = 0; level < kZoomLevels; ++level) CreateScreenFont(2, level);
  bogLogNMEA = bogLogNMEADefault;
  pgAltRadar = new CAltRadar();
  pgThermal = new CThermal();
  // The marker the task drawing puts on a locked point.
  RegisterMapIcons();
  // The handle test keeps a second call from loading into a bitmap that is already there. A failed
  // load is logged and the start-up goes on.
  if (gLockMarkerBitmap.m_hObject == nullptr && !gLockMarkerBitmap.LoadBitmap(kBitmapLockMarker))
    WriteLogLine(L"E: The lock marker bitmap could not be loaded.\r\n");
  static const wchar_t* const kComputers[3] = {L"QOMA QM22", L"Cambridge 302", L"Borgelt B50/B500"};
  for (int i = 0; i < 3; ++i) gFlightComputerNames[i] = kComputers[i];
  // The position in this table is the index in gDeviceTypeNames, so a name inserted in the middle
  // would shift the ones after it. The null places 0 and 17 become empty texts and are then filled
  // from the string table.
  static const wchar_t* const kDevices[23] = {
      nullptr,          L"Cambridge 10",     L"Cambridge 20",     L"Cambridge 25",  L"Cambridge 302",
      L"Volkslogger",   L"Filser LX20",      L"Filser TR8800",    L"Feniko",        L"Larivex",
      L"Navman",        L"Mirvald",          L"Holux GR-230",     L"Holux GM-270",  L"Westerboer VW 921",
      L"Flarm",         L"Flarm 2006+",      nullptr,             L"ASUS MyPal A63X", L"Filser LX7000",
      L"Filser LX7007", L"LOOX N5x0",        L"Holux GPSlim 236"};
  for (int i = 0; i < 23; ++i) gDeviceTypeNames[i] = kDevices[i] != nullptr ? CString(kDevices[i]) : CString();
  gDeviceTypeNames[0] = LoadAppString(57482);
  gDeviceTypeNames[17] = LoadAppString(57681);
  pgFlarm = new CFlarm();
}

void DeleteGlobalObjects() {
  DeleteAndClear(pgGoalMemory);
  DeleteAndClear(pgTasks);
  DeleteAndClear(pgOptimizations);
  DeleteAndClear(pgTaskCompletion);
  DeleteAndClear(pgFaiArea);
  DeleteGlobalTools();
  DeleteAndClear(pgPolar);
  DeleteAndClear(pgArrival);
  // Neither creation step makes this object; if nothing else has done so, the pointer is null and
  // the delete does nothing.
  DeleteAndClear(pgQuennet);
  DeleteAndClear(pgHotspot);
  DeleteAndClear(pgWind);
  DeleteAndClear(pgWatchedAirspaces);
  DeleteAndClear(pgIniFile);
  DeleteAndClear(pgAltRadar);
  DeleteAndClear(pgThermal);
  DeleteAndClear(pgFlarm);
  // DeleteAndClear copes with null by itself, but the Close call before it does not, hence the
  // test.
  if (pgRecoveryFile != nullptr) pgRecoveryFile->Close();
  DeleteAndClear(pgRecoveryFile);
  DeletePortMutex();
}

void ValidateScreenGeometry() {
  const double width = igScreenWidth;
  const double height = igScreenHeight;
  const double centreX = width / 2;
  const double centreY = height / 2;
  for (int screen = 0; screen < 2; ++screen) {
    const double x = gGliderScreenX[screen];
    const double y = gGliderScreenY[screen];
    // The glider must stay out of the outer 16 percent on each side. On a 240 x 320 screen that
    // allows x from 38.4 to 201.6 and y from 51.2 to 268.8. If either coordinate is outside, both
    // return to the centre, 120 and 160.
    if (x < 0.16 * width || x > 0.84 * width || y < 0.16 * height || y > 0.84 * height) {
      gGliderScreenX[screen] = centreX;
      gGliderScreenY[screen] = centreY;
    }
    // A level out of range counts as 0 for this calculation only; igZoomLevel itself is not
    // corrected.
    const int level = igZoomLevel[screen] >= 0 && igZoomLevel[screen] < kZoomLevels ? igZoomLevel[screen] : 0;
    const double factor = GetZoomFactor(screen, level);
    // Levels 4 and up share projection 3 and differ only in the zoom factor.
    const CProjection& projection = gProjections.Get(level < 4 ? level : 3);
    const double mapWidth = projection.iWidth * factor;
    const double mapHeight = projection.iHeight * factor;
    const double ox = gMapOriginX[screen];
    const double oy = gMapOriginY[screen];
    // A 1000 x 800 map on a 240 x 320 screen allows ox from 0 to 760 and oy from -480 to 0, and is
    // centred at 380 and -240. A map smaller than the screen has no valid range and is centred
    // each time. Because the whole condition is negated, a NaN origin fails it as well and is
    // replaced.
    if (!(ox >= 0 && ox <= mapWidth - width && oy >= height - mapHeight && oy <= 0)) {
      gMapOriginX[screen] = (mapWidth - width) * 0.5;
      gMapOriginY[screen] = (mapHeight - height) * -0.5;
    }
  }
  // The profile screen gets fixed values whatever was stored for it.
  gMapOriginX[2] = 0;
  gMapOriginY[2] = height;
  gGliderScreenX[2] = centreX;
  gGliderScreenY[2] = centreY;
}
