// The main menu driven by keys and taps, QUIT, the recorder-link program with its port
// hand-over, the serial-thread restart, and the checklist command.
#include "view_fixture.h"

#include <map>

#include "pocket/app/menu_entries.h"
#include "pocket/app/serial_handover.h"
#include "pocket/app/view_commands.h"
#include "pocket/core/tests/core_fixture.h"
#include "pocket/core/action_assignment.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/checklist.h"
#include "pocket/core/main_window.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/dlg_checklist.h"
#include "pocket/dialogs/dlg_main_menu.h"
#include "pocket/dialogs/tests/script_lines.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/task.h"
#include "pocket/position/pos_source.h"

namespace apptest {
namespace {

using Entries = std::vector<int>;

class MenuTest : public ViewTest {
 protected:
  // Records every entry but those that open the menu pages.
  void StartWithMenuPages() {
    StartRecording();
    for (int e : {23, 24, 25, 50}) gMainMenu[e].callback = saved_[e];
  }
  void SetUp() override {
    ViewTest::SetUp();
    BuildMainMenu();
    for (int e = 0; e < kMenuEntries; ++e) saved_[e] = gMainMenu[e].callback;
  }
  MenuCallback saved_[kMenuEntries] = {};
};

TEST_F(MenuTest, AKeyOpensTheMenuAndAButtonRunsItsEntry) {
  StartWithMenuPages();
  // Application key 4 once: page #1; its ninth button is "Thumbs", a function entry that
  // closes the menu.
  Run("key 196\nwait 450\n" + Tap(CDlgMainMenu::ButtonCentre(8)));
  EXPECT_EQ(ReachedEntries(), (Entries{7}));
  EXPECT_FALSE(bogMainMenuOpen);
  EXPECT_EQ(igPauseCount, 0);

  // ">>>" turns to page #2, whose seventh button is the checklist.
  ReachedEntries().clear();
  Run("key 196\nwait 450\n" + Tap(CDlgMainMenu::NextCentre()) + Tap(CDlgMainMenu::ButtonCentre(6)));
  EXPECT_EQ(ReachedEntries(), (Entries{37}));
  EXPECT_FALSE(bogMainMenuOpen);
}

TEST_F(MenuTest, TheMenuOptionBringsAPageBackAfterADialogEntry) {
  StartWithMenuPages();
  SetAssignment(0, 0, 4, kOptionMainMenu, FALSE);  // "Wind" with the option
  SetAssignment(0, 1, 1, 0, FALSE);                // "FAI area"
  igOperationMode = 0;                              // "Base": no FAI area
  Run("key 196\nwait 450\n" + Tap(CDlgMainMenu::ButtonCentre(0)) + Tap(CDlgMainMenu::ButtonCentre(1)) +
      Tap(CDlgMainMenu::ButtonCentre(0)) + Tap(CDlgMainMenu::CloseCentre()));
  EXPECT_EQ(ReachedEntries(), (Entries{4, 4}));
  EXPECT_FALSE(bogMainMenuOpen);
  // Run from a key, the same entry does not open the menu.
  ReachedEntries().clear();
  SetAssignment(kRowKeysOnce, 8, 4, kOptionMainMenu, FALSE);
  Run("key 196\nwait 450");
  EXPECT_EQ(ReachedEntries(), (Entries{4}));
}

int QuitUnderTheMenu() {
  PostQuitMessage(0);
  return 0;  // stay: the menu opens again and meets the quit
}

TEST_F(MenuTest, AMenuEndedFromOutsideDoesNotOpenAgain) {
  StartWithMenuPages();
  gMainMenu[7].callback = &QuitUnderTheMenu;
  Run("key 196\nwait 450\n" + Tap(CDlgMainMenu::ButtonCentre(8)));
  EXPECT_FALSE(bogMainMenuOpen);
  host_->ResetQuit();
}

TEST_F(MenuTest, EveryEntryOfTheTableRunsOrSaysWhyNot) {
  StartQuiet();
  // Entries whose dialogs or modules are not here yet open nothing and log it.
  ExecuteMenuEntry(13);
  const std::vector<std::string> names = links_.Names();
  EXPECT_EQ(names, (std::vector<std::string>{"dialog"}));
  EXPECT_EQ(links_.calls[0].a, 13);
  // Screen and group entries change the view state.
  igCurrentScreen = 0;
  ExecuteMenuEntry(44);
  EXPECT_EQ(igCurrentScreen, 3);
  ExecuteMenuEntry(43);
  EXPECT_EQ(igCurrentScreen, 0);
  igThumbLayout[0] = 2;
  ExecuteMenuEntry(27);
  EXPECT_EQ(igThumbLayout[0], 0);
  ExecuteMenuEntry(28);
  EXPECT_EQ(igThumbLayout[0], 0);
  igZoomLevel[0] = 3;
  gLayerFlags[0][3] |= 1;
  ExecuteMenuEntry(38);
  for (int z = 0; z < kZoomLevels; ++z) EXPECT_EQ(gLayerFlags[0][z] & 1, 0u) << z;
  ExecuteMenuEntry(38);
  for (int z = 0; z < kZoomLevels; ++z) EXPECT_EQ(gLayerFlags[0][z] & 1, 1u) << z;
  igCenterMode[0] = 1;
  ExecuteMenuEntry(39);
  EXPECT_EQ(igCenterMode[0], 2);
  ExecuteMenuEntry(42);
  EXPECT_EQ(igCenterMode[0], 0);
  gMapOrientation[0] = 0x14;
  ExecuteMenuEntry(42);  // centred already: the automatic orientation resumes
  EXPECT_EQ(gMapOrientation[0], 0x04);
  igCurrentScreen = 2;
  ExecuteMenuEntry(14);  // map-only dialogs
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), L"Only in Map View you can invoke this dialog!");
}

TEST_F(MenuTest, NavigationEntriesOpenTheirDialogs) {
  StartQuiet();
  for (int entry : {1, 13, 15, 16, 22, 51}) ExecuteMenuEntry(entry);
  std::vector<int> opened;
  for (const RecordedCall& c : links_.calls)
    if (c.what == "dialog") opened.push_back(c.a);
  EXPECT_EQ(opened, (Entries{1, 13, 15, 16, 22, 51}));
}

TEST_F(MenuTest, DialogEntriesOpenOnlyWhereTheyMakeSense) {
  StartQuiet();
  auto dialogs = [&] {
    std::vector<int> entries;
    for (const RecordedCall& c : links_.calls)
      if (c.what == "dialog") entries.push_back(c.a);
    links_.calls.clear();
    return entries;
  };
  igCurrentScreen = 2;
  ExecuteMenuEntry(5);   // GoTo: not on the profile
  ExecuteMenuEntry(10);  // hot spots: not before the data are loaded either
  ExecuteMenuEntry(26);  // best glides: no fixes
  EXPECT_TRUE(dialogs().empty());
  igCurrentScreen = 0;
  bogStartupDataLoaded = TRUE;
  ExecuteMenuEntry(5);
  // The hot-spot dialog opens now; Esc leaves it.
  ASSERT_TRUE(host_->Script("key 27"));
  EXPECT_EQ(gMainMenu[10].callback(), 0);
  ASSERT_TRUE(host_->Script(TapDlu(9, 104)));  // no replay: the IGC file list, left with "Esc"
  ExecuteMenuEntry(12);
  EXPECT_TRUE(host_->ScriptDone());
  EXPECT_EQ(dialogs(), (Entries{5}));
  bogStartupDataLoaded = FALSE;

  // While a replay runs, "IGC Start" is its stop: back to the serial source, waiting at
  // most a second for the replay to end.
  bogReplayActive = TRUE;
  igSourceWanted[kSourceReplay] = 1;
  ExecuteMenuEntry(12);
  bogReplayActive = FALSE;
  EXPECT_EQ(igSourceWanted[kSourceSerial], 1);
  EXPECT_EQ(igSourceWanted[kSourceReplay], 0);
  EXPECT_EQ(links_.waited, 1000u);
  EXPECT_TRUE(dialogs().empty());

  ExecuteMenuEntry(59);  // no base configuration file
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], L"Unable to load base configuration because file 'pSorvaneRESET.ini.txt' does not exist.");
  igSourceWanted[kSourceSerial] = 0;
}

TEST_F(MenuTest, TargetPointStepsRoundTheTask) {
  StartQuiet();
  ASSERT_NE(pgTasks, nullptr);
  pgTasks->iCurrent = 0;
  STask& task = pgTasks->tasks[0];
  task.count = 3;
  task.current = 2;
  ExecuteMenuEntry(48);
  EXPECT_EQ(task.current, 0);
  ExecuteMenuEntry(49);
  EXPECT_EQ(task.current, 2);
  ExecuteMenuEntry(49);
  EXPECT_EQ(task.current, 1);
  task.count = 0;
  ExecuteMenuEntry(49);
  EXPECT_EQ(task.current, 0);
}

TEST_F(MenuTest, LastAirspaceWarningOpensTheAlarmAgainOnMapScreens) {
  StartQuiet();
  igCurrentScreen = 2;
  igAlarmAirspace = -3;
  ExecuteMenuEntry(32);
  EXPECT_EQ(igAlarmAirspace, -3);
  igCurrentScreen = 0;
  ExecuteMenuEntry(32);
  EXPECT_EQ(igAlarmAirspace, 3);
  // The posted alarm command opens the alarm dialog with the workers paused; Esc closes
  // the alarm again.
  host_->Script("key 27");
  host_->RunPending();
  EXPECT_EQ(igAlarmAirspace, -3);
  EXPECT_EQ(igPauseCount, 0);
  igAlarmAirspace = 0;
}

TEST_F(MenuTest, QuitAnsweredNoChangesNothing) {
  StartQuiet();
  QuestionAnswer() = kIdNo;
  ExecuteMenuEntry(kEntryQuit);
  EXPECT_FALSE(bogQuitSaved);
  EXPECT_TRUE(links_.calls.empty());
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Quit pocket*Sorvane?"}));
}

TEST_F(MenuTest, QuitSavesOnceAndEndsTheProgram) {
  StartQuiet();
  QuestionAnswer() = kIdYes;
  ExecuteMenuEntry(kEntryQuit);
  EXPECT_TRUE(bogQuitSaved);
  EXPECT_EQ(links_.Names(), (std::vector<std::string>{"igc"}));
  const fs::path settings = root_ / "qv_Prog" / "pSorvane.ini.txt";
  ASSERT_TRUE(fs::exists(settings));
  fs::remove(settings);
  host_->RunPending();  // the exit command closes the main window: shut-down runs
  EXPECT_EQ(app_->m_pMainWnd, nullptr);
  EXPECT_FALSE(fs::exists(settings));  // not saved a second time
  EXPECT_TRUE(LinesInOrder(LogText(), {"I: Terminating pocket*Sorvane"}));
}

// Built in the build tree beside the glide computer's folders.
fs::path RecorderLinkProgram() {
  return fs::read_symlink("/proc/self/exe").parent_path() / ".." / ".." / "PDA" / "qv_connect" / "src" / "program" /
         "qv_conn";
}

TEST_F(MenuTest, RecorderLinkReleasesThePortRunsTheProgramAndReopensThePort) {
  if (!fs::exists(RecorderLinkProgram())) GTEST_SKIP() << "qv_conn is not built";
  fs::copy_file(RecorderLinkProgram(), root_ / "qv_Prog" / "qv_conn");
  // The program runs headless; its empty script ends its main sheet at once.
  const fs::path script = root_ / "qv_conn.script";
  std::ofstream(script).flush();
  ASSERT_EQ(setenv("QV_CONN_OPTIONS", ("--headless --script " + script.string()).c_str(), 1), 0);
  const fs::path runLog = root_ / "qv_Prog" / "qv_conn.log";
  StartQuiet();
  CMutex portMutex;
  links_.running = TRUE;
  links_.mutex = &portMutex;
  links_.state = 5;
  std::map<int, bool> ranBefore;
  // The serial thread takes each request up at once: closed after a close, opened after an open.
  links_.onState = [&](int s) {
    ranBefore[s] = fs::exists(runLog);
    links_.state = s == kPortStateClose ? 8 : s == kPortStateOpen ? 3 : s;
  };
  EXPECT_EQ(MenuRunConnect(), -1);
  unsetenv("QV_CONN_OPTIONS");
  EXPECT_FALSE(ranBefore.at(kPortStateClose));  // the port was released first
  EXPECT_TRUE(ranBefore.at(kPortStateOpen));    // and taken back after the program ended
  // The program started and ended as it does on the handheld: its log, its settings file.
  EXPECT_NE(ReadText(runLog).size(), 0u);
  EXPECT_TRUE(fs::exists(root_ / "qv_Prog" / "qv_conn.ini.txt"));
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(portMutex.Lock(0));  // released again
  portMutex.Unlock();
}

TEST_F(MenuTest, RecorderLinkWithoutTheProgramOrThePortSaysSo) {
  StartQuiet();
  EXPECT_EQ(MenuRunConnect(), -1);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[0].find(L"Has qv_conn.exe been installed in \\qv_Prog?"), std::wstring::npos);
  EXPECT_NE(Messages()[1].find(L"Unable to re-open the serial interface"), std::wstring::npos);
  // Without a serial thread the hand-over waited 5 s (on the links' clock) and set the
  // state itself, twice.
  EXPECT_EQ(links_.waited, 10000u);
  EXPECT_EQ(links_.state, kPortStateOpen);
}

TEST_F(MenuTest, HandOverWaitsForTheSerialThreadAndReleasesOnlyAMutexItTook) {
  StartQuiet();
  links_.running = TRUE;
  links_.state = 5;
  int polls = 0;
  links_.onWait = [&] {
    if (++polls == 3) links_.state = 8;
  };
  LoopFor(kPortStateClose);  // no port mutex yet: the request is made and logged
  EXPECT_EQ(links_.waited, 300u);
  EXPECT_TRUE(LinesInOrder(LogText(), {"E: LoopFor(6) @ "}));
  // A request that is never taken up gives up after 5 s.
  links_.onWait = nullptr;
  links_.waited = 0;
  LoopFor(kPortStateOpen);
  EXPECT_EQ(links_.waited, 5000u);
}

TEST_F(MenuTest, SerialRestartCommandRestartsTheThreadThroughTheView) {
  StartQuiet();
  PostMessage(pgMainWnd, WM_COMMAND, kCommandRestartSerial, 0);
  host_->RunPending();
  ASSERT_EQ(links_.Names(), (std::vector<std::string>{"restart"}));
  EXPECT_EQ(links_.calls[0].a, 1);  // the view
  EXPECT_EQ(links_.calls[0].b, 1);  // its client DC
}

TEST_F(MenuTest, ChecklistCommandWithoutAFileSaysWhereItLooked) {
  StartQuiet();
  PostMessage(pgMainWnd, WM_COMMAND, kCommandChecklist, 0);
  host_->RunPending();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(L"'\\qv_Prog\\checklists.txt' exist?"), std::wstring::npos);
  EXPECT_EQ(igPauseCount, 0);
}

TEST_F(MenuTest, ChecklistCommandWithAnUnreadableFileTellsTheSameAndTheLogSaysWhy) {
  // A UTF-16 copy of the sample checklists: no name can be read from it.
  const std::string unread = coretest::Utf16Copy(ReadText(fs::path(SORVANE_SOURCE_DIR) / "samples" / "Checklists.txt"));
  WriteText(root_ / "qv_Prog" / "Checklists.txt", unread);
  StartQuiet();
  PostMessage(pgMainWnd, WM_COMMAND, kCommandChecklist, 0);
  host_->RunPending();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(L"'\\qv_Prog\\checklists.txt' exist?"), std::wstring::npos);
  EXPECT_NE(LogText().find("W: No checklist found in \\qv_Prog\\Checklists.txt\r\n"), std::string::npos);
}

class ChecklistCommandTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "Checklists.txt", root_ / "qv_Prog" / "Checklists.txt");
  }
};

TEST_F(ChecklistCommandTest, AskedForWithoutAChoiceTheSelectionComesFirst) {
  StartQuiet();
  ASSERT_NE(pgChecklist, nullptr);
  EXPECT_EQ(pgChecklist->iNameCount, 2);
  PostMessage(pgMainWnd, WM_COMMAND, kCommandChecklist, 0);
  // The selection's OK takes the first name; in the checklist, OK twice, then Esc.
  Run(TapDlu(70, 97) + TapDlu(73, 97) + TapDlu(73, 97) + TapDlu(11, 97));
  EXPECT_EQ(pgChecklist->iItemCount, 7);
  EXPECT_EQ(pgChecklist->asItems[2], CString(L"Polar: %POLAR%, bugs %BUGS%"));
  EXPECT_EQ(pgChecklist->aiItemLinks[2], 9);
  EXPECT_EQ(pgChecklist->iPending, -1);  // given up: the next run asks again
  EXPECT_FALSE(bogChecklistOpen);
  EXPECT_EQ(igPauseCount, 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ChecklistCommandTest, StartUpOffersTheChecklistTheSettingsName) {
  StartQuiet();
  igChecklistAuto = 1;
  bogChecklistAfterLogger = TRUE;  // the logger connection will show it: nothing now
  OfferStartupChecklist();
  EXPECT_EQ(pgChecklist->iPending, -2);
  bogChecklistAfterLogger = FALSE;
  OfferStartupChecklist();
  EXPECT_EQ(pgChecklist->iPending, 1);
  // Straight to "Landing" (no selection); its four items, then the end, then closed.
  Run(TapDlu(73, 97) + TapDlu(73, 97) + TapDlu(73, 97) + TapDlu(73, 97) + TapDlu(73, 97));
  EXPECT_EQ(pgChecklist->iItemCount, 4);
  EXPECT_EQ(pgChecklist->iPending, -1);
  EXPECT_FALSE(bogChecklistOpen);
  OfferStartupChecklist();  // only once per run
  EXPECT_EQ(pgChecklist->iPending, -1);
}

}  // namespace
}  // namespace apptest
