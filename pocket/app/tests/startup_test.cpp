#include "app_fixture.h"

#include "kernel/registry.h"
#include "pocket/app/global_objects.h"
#include "base/ticks_time.h"
#include "pocket/core/tests/core_fixture.h"
#include "pocket/core/device_identity.h"
#include "pocket/core/ini_file.h"
#include "pocket/core/main_window.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/waypoint_store.h"

namespace apptest {
namespace {

TEST_F(AppTest, StartUpAndShutDownLogInOrderAndSaveTheSettings) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(bogGlobalObjectsCreated);
  EXPECT_TRUE(bogThreadsStarted);
  EXPECT_EQ(igPauseCount, 0);
  Shutdown();
  EXPECT_FALSE(bogThreadsStarted);
  EXPECT_TRUE(LinesInOrder(LogText(), {"---\r\n", "I: Starting pocket*Sorvane V4.00c on ", "I: Model='",
                                       "I: OS-Version: ", "I: File executed=\\qv_Prog\\pSorvane.exe\r\n",
                                       "I: Main directories: Program=\\qv_Prog\\; Data=\\qv_Data\\\r\n",
                                       "I: Possible qv_Data-paths on mem cards = 0.\r\n",
                                       "I: Possible qv_Data-paths = 1.\r\n",
                                       "I: NMEA logging impossible: No memory card available or unsufficient free memory.\r\n",
                                       "I: Terminating pocket*Sorvane V4.00c on ", "---\r\n"}));
  EXPECT_TRUE(fs::exists(root_ / "qv_Prog" / "pSorvane.ini.txt"));
  EXPECT_TRUE(fs::exists(root_ / "qv_Prog" / "Mem.txt"));
}

TEST_F(AppTest, PaintThreadTriggersTheDeferredStartUpOnce) {
  ASSERT_TRUE(Start());
  RunDeferredStartUp(*host_);
  ASSERT_TRUE(bogStartupDataLoaded);
  EXPECT_EQ(igStartupCountdown, 0);
  EXPECT_EQ(igPauseCount, 0);  // the loading bracket is closed again
  EXPECT_NE(gDeviceId, L"Not_yet_acquired");
}

TEST_F(AppTest, QuitThatSavedAlreadyIsNotSavedAgainAtShutDown) {
  ASSERT_TRUE(Start());
  bogQuitSaved = TRUE;
  Shutdown();
  EXPECT_FALSE(fs::exists(root_ / "qv_Prog" / "pSorvane.ini.txt"));
}

TEST_F(AppTest, StoppingTheThreadsTwiceIsHarmless) {
  ASSERT_TRUE(Start());
  StopWorkerThreads();  // as the end-of-flight save does
  EXPECT_FALSE(bogThreadsStarted);
  StopWorkerThreads();
  Shutdown();  // stops them a third time
  EXPECT_TRUE(LinesInOrder(LogText(), {"I: Terminating pocket*Sorvane"}));
}

TEST_F(AppTest, WithoutSettingsFileTheOldVersionDefaultsApply) {
  igCircleMode = 0;
  igWindSource = 0;
  ASSERT_TRUE(Start());
  EXPECT_EQ(sVersion, L"V0.00");
  EXPECT_EQ(igCircleMode, 47);
  EXPECT_EQ(igWindSource, 129);
  const BOOL expected[5] = {TRUE, FALSE, TRUE, TRUE, TRUE};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(gOptimisationActive[i], expected[i]) << i;
}

TEST_F(AppTest, TheStringTableNamesTheLanguageAndTheDeviceKinds) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(sgLanguage, L"English");
  EXPECT_EQ(gDeviceTypeNames[0], L"<User defined>");
  EXPECT_EQ(gDeviceTypeNames[17], L"Flarm with TR-DVS");
  for (int kind = 0; kind < 23; ++kind) EXPECT_FALSE(gDeviceTypeNames[kind].IsEmpty()) << kind;
  // A fresh start of the English build: ft, ft, NM, kts, kts, lbs.
  const int english[6] = {6, 6, 2, 8, 7, 13};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gUnitChoice[i], english[i]) << i;
}

TEST_F(AppTest, SettingsOfThisVersionKeepTheirOptionsAndAskNothing) {
  ASSERT_TRUE(Start());
  igCircleMode = 5;
  igWindSource = 1;
  Shutdown();  // writes the settings file of this version
  ResetSettingsDefaults();
  ASSERT_TRUE(Start());
  EXPECT_EQ(sVersion, L"V4.00c");
  EXPECT_EQ(igCircleMode, 5);
  EXPECT_EQ(igWindSource, 1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(AppTest, SettingsOfAnOlderVersionAskForTheNewDefaultsAfterLoading) {
  ASSERT_TRUE(Start());
  igCircleMode = 5;
  Shutdown();
  // The same settings, as an older version wrote them.
  std::string text = ReadText(root_ / "qv_Prog" / "pSorvane.ini.txt");
  const size_t at = text.find("sVersion=V4.00c");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 15, "sVersion=V3.90");
  WriteText(root_ / "qv_Prog" / "pSorvane.ini.txt", text);
  ResetSettingsDefaults();
  ASSERT_TRUE(Start());
  EXPECT_EQ(sVersion, L"V3.90");
  EXPECT_EQ(igCircleMode, 5);  // not older than V3.60: no old-version defaults
  Messages().clear();
  RunDeferredStartUp(*host_);
  ASSERT_TRUE(bogStartupDataLoaded);
  bool asked = false;
  for (const std::wstring& m : Messages())
    asked |= m.find(L"Previous version = V3.90") != std::wstring::npos && m.find(L"Current version = V4.00c") != std::wstring::npos;
  EXPECT_TRUE(asked);
}

TEST_F(AppTest, AnUnreadTurnpointFileIsToldOnceAndKeptWhenShutDownSaves) {
  // A UTF-16 copy of the pilot's turnpoints: nothing in it can be read.
  const std::string pilotsFile = "1;00001;Ridge;4730000N;00830000E;500;W\r\n2;00001;Out;0.0;00001;00001;00001\r\n";
  const std::string unread = coretest::Utf16Copy(pilotsFile);
  WriteText(root_ / "qv_Data" / "airport.txt", "1;00001;Home;4700000N;01000000E;500;A\r\n");
  WriteText(root_ / "qv_Data" / "turnpoint.txt", unread);
  ASSERT_TRUE(Start());
  RunDeferredStartUp(*host_);
  ASSERT_TRUE(bogStartupDataLoaded);
  int told = 0;
  for (const std::wstring& m : Messages()) told += m.find(L"could not read the turnpoint file") != std::wstring::npos;
  EXPECT_EQ(told, 1);
  EXPECT_EQ(ReadText(root_ / "qv_Data" / "turnpoint.txt"), unread);  // untouched while running
  Shutdown();
  EXPECT_EQ(ReadText(root_ / "qv_Data" / "turnpoint.txt.rejected"), unread);
  EXPECT_EQ(ReadText(root_ / "qv_Data" / "turnpoint.txt").rfind("* pocket*Sorvane turnpoint file generated", 0), 0u);
  EXPECT_TRUE(LinesInOrder(LogText(), {"W: Turnpoint file \\qv_Data\\turnpoint.txt could not be read",
                                       "W: Turnpoint file kept as \\qv_Data\\turnpoint.txt.rejected\r\n"}));
  gWaypoint.BeginFile(TRUE);  // the next test starts with an empty store
}

TEST_F(AppTest, TheOptimisationThreadsInternalErrorIsShownByTheView) {
  ASSERT_TRUE(Start());
  ::SendMessage(pgMainWnd, WM_COMMAND, kCommandOptiInternalError, 17);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(L"reached fix 17"), std::wstring::npos);
}

TEST_F(AppTest, InfraredBeamingIsSwitchedOffWhileRunningAndRestoredAfter) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Obex", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, nullptr),
            ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueEx(key, L"IsEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  auto read = [&] {
    DWORD value = 99, size = sizeof value, type = 0;
    RegQueryValueEx(key, L"IsEnabled", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    return value;
  };
  ASSERT_TRUE(Start());
  EXPECT_EQ(read(), 0u);
  EXPECT_EQ(igSavedIrState, 1);
  Shutdown();
  EXPECT_EQ(read(), 1u);
  RegCloseKey(key);
  EXPECT_TRUE(LinesInOrder(LogText(), {"I: Automatic IR 1 saved before it was switched off.\r\n"}));
}

TEST_F(AppTest, MapStyleDefaultsAndScreenGeometryChecks) {
  uint32_t row[8] = {};
  SetMapStyleDefaults(row);
  EXPECT_EQ(row[0], 0xFBu);
  EXPECT_EQ(row[1], 0x7FBu);
  EXPECT_EQ(row[7], 0x2FFF2u);
  // A glider position outside the inner box goes back to the centre; the profile screen
  // always starts at its own origin.
  gGliderScreenX[0] = 10;
  gGliderScreenY[0] = 160;
  gGliderScreenX[1] = 100;
  gGliderScreenY[1] = 200;
  ValidateScreenGeometry();
  EXPECT_EQ(gGliderScreenX[0], 120);
  EXPECT_EQ(gGliderScreenY[0], 160);
  EXPECT_EQ(gGliderScreenX[1], 100);
  EXPECT_EQ(gGliderScreenY[1], 200);
  EXPECT_EQ(gMapOriginX[2], 0);
  EXPECT_EQ(gMapOriginY[2], 320);
}

}  // namespace
}  // namespace apptest
