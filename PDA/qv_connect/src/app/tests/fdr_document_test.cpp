// The document: what it takes from the glide computer's settings, the data folders, the
// flight folder and turnpoint file it settles on, the eight drivers it registers, and what
// it saves at the end.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "PDA/qv_connect/src/common/units_locale.h"
#include "kernel/device_folder.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace {

namespace fs = std::filesystem;

// Runs each document against a temporary device folder, with its own settings file and its own
// copy of the glide computer's settings. A document reads both when it is constructed, so a test
// must write its settings first.
class DocumentTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    // Without cards the device's own data folder is the only candidate; a test that needs cards
    // names them itself.
    platform::SetStorageCardNames({});
    CSharedIniItem::SetSharedFilePathForTests(L"\\qv_Prog\\pSorvane.ini.txt");
    OpenGlobalIni(L"\\qv_Prog\\qv_conn.ini.txt");
  }
  void TearDown() override {
    CloseGlobalIni();
    CSharedIniItem::SetSharedFilePathForTests(CString());
    platform::SetStorageCardNames({});
    // An answer queued for a box that never opened would otherwise be taken by a box of the next
    // test.
    platform::ui::ClearMessageBoxAnswers();
    // The distance unit is global to the program and a document may change it, so it is put back
    // for the tests that follow.
    SetDefaultDistanceUnit(kUnitKm);
    DeviceFolderTest::TearDown();
  }
  void GlideComputerSettings(const std::string& lines) {
    qvtest::WriteBytes(root_ / "qv_Prog" / "pSorvane.ini.txt", lines);
  }
  // Reads the settings store directly, past the document, to show what was really kept there. A
  // missing key gives an empty text.
  CString Stored(const wchar_t* key) {
    CString value;
    GetGlobalIni()->GetString(L"common", key, value);
    return value;
  }
};

TEST_F(DocumentTest, RegistersTheEightDriversInTheirOrderWithTheirRows) {
  CFDRDocument document(false);
  CFDRInterface& fdr = document.GetInterface();
  struct Row {
    const wchar_t* name;
    int capabilities;
    int effectiveBaud;
  };
  // The order is part of the expectation, as rows are compared by registry index. The baud column
  // is the speed in effect when nothing has been stored for the driver.
  const Row rows[] = {
      {L"Volkslogger", 0x3F, kBaud115200},           {L"Cambridge (Universal)", 0x3C, kBaud57600},
      {L"LX20, TR8800, LX7000, LX7007", 0x3C, kBaud19200}, {L"Feniko", 0x3C, kBaud19200},
      {L"Larivex", 0x3C, kBaud19200},                {L"GP940/941", 0x3C, kBaud9600},
      {L"FLARM", 0x3C, kBaud19200},                  {L"ZS1", 0xE003, kBaud9600},
  };
  ASSERT_EQ(fdr.GetDriverCount(), 8);
  EXPECT_EQ(fdr.GetCurrentIndex(), 0);  // the stored choice defaults to "Volkslogger"
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // GetDriverInfo, GetBaud, GetPort and GetTimeout answer for the chosen driver, so each row has
    // to be selected before it is checked.
    fdr.SelectDriver(i);
    CDriverInfo info;
    fdr.GetDriverInfo(info);
    EXPECT_EQ(info.name, CString(rows[i].name));
    EXPECT_EQ(info.capabilities, rows[i].capabilities);
    EXPECT_EQ(fdr.GetCurrentDriver()->GetBaud(), rows[i].effectiveBaud);  // 512 in a fresh file
    // The options see the port and speed the driver connects with, not the stored "auto".
    EXPECT_EQ(fdr.GetBaud(), rows[i].effectiveBaud);
    EXPECT_EQ(fdr.GetPort(), 1);
    EXPECT_EQ(fdr.GetTimeout(), 10);
  }
}

TEST_F(DocumentTest, DriverSettingsKeysFollowThePrefix) {
  {
    CFDRDocument document(false);
    CFDRInterface& fdr = document.GetInterface();
    // The driver is looked up by name, so this test does not depend on the registry order.
    fdr.SelectDriver(fdr.FindDriver(L"FLARM"));
    fdr.SetBaud(kBaud38400);
    // Feniko and Larivex share the prefix LX, so both use the key LXbaud. Storing 4800 through one
    // must reach the other, but only in a newly built document.
    fdr.SelectDriver(fdr.FindDriver(L"Feniko"));
    fdr.SetBaud(kBaud4800);
    fdr.SelectDriver(fdr.FindDriver(L"Larivex"));
    EXPECT_EQ(fdr.GetBaud(), kBaud19200);  // the other LX entries see it at the next start
  }
  int value = 0;
  EXPECT_TRUE(GetGlobalIni()->GetInt(L"common", L"baud", value));  // FLARM has no prefix
  EXPECT_EQ(value, kBaud38400);
  EXPECT_TRUE(GetGlobalIni()->GetInt(L"common", L"LXbaud", value));
  EXPECT_EQ(value, kBaud4800);
  // A second document stands for the next program start and reads the shared key afresh.
  CFDRDocument again(false);
  again.GetInterface().SelectDriver(again.GetInterface().FindDriver(L"Larivex"));
  EXPECT_EQ(again.GetInterface().GetBaud(), kBaud4800);
}

// The recorder named in the glide computer's settings wins over the stored choice, and the driver
// found is stored in its place.
TEST_F(DocumentTest, TheGlideComputersRecorderChoosesTheDriver) {
  struct Case {
    const char* logger;
    const wchar_t* driver;
  };
  const Case cases[] = {
      {"Filser", L"LX20, TR8800, LX7000, LX7007"},
      {"VOLKSLOGGER 2", L"Volkslogger"},
      {"Cambridge", L"Cambridge (Universal)"},
      {"NONE", L"ZS1"},  // no hit: the stored choice stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logger);
    // Stored again for each case, since the case before has replaced it. ZS1 also differs from the
    // other expected drivers, so a hit cannot be mistaken for the stored choice.
    GetGlobalIni()->SetString(L"common", L"FDR", L"ZS1");
    GlideComputerSettings(std::string("logger_name=") + c.logger + "\r\n");
    CFDRDocument document(false);
    EXPECT_EQ(document.GetInterface().GetDriverName(-1), CString(c.driver));
    EXPECT_EQ(Stored(L"FDR"), CString(c.driver));
  }
}

// The three fields follow different rules: the pilot's name replaces the stored one, the glider
// type only fills a blank, and the competition id, which the settings here do not give, stays as
// stored.
TEST_F(DocumentTest, PilotGliderTypeAndUnitComeFromTheGlideComputer) {
  GetGlobalIni()->SetString(L"common", L"fdr_name", L"Stored Pilot");
  // Spaces alone count as no type, so the LS8 from the glide computer is taken.
  GetGlobalIni()->SetString(L"common", L"fdr_type_glider", L"   ");
  GetGlobalIni()->SetString(L"common", L"fdr_cid", L"XY");
  GlideComputerSettings("pilot_name=New Pilot\r\nglider_type=LS8\r\ndist_unit=NM\r\n");
  {
    CFDRDocument document(false);
    EXPECT_EQ(document.GetDeclaration().GetPilot(), CString(L"New Pilot"));
    EXPECT_EQ(document.GetDeclaration().GetGliderType(), CString(L"LS8"));
    EXPECT_EQ(document.GetDeclaration().GetCompId(), CString(L"XY"));
    EXPECT_EQ(GetDefaultDistanceUnit(), kUnitNm);
    document.GetDeclaration().SetCompClass(L"Club");
  }
  // Read after the block has ended, when the document is destroyed and its texts are in the store.
  EXPECT_EQ(Stored(L"fdr_ccl"), CString(L"Club"));  // the declaration's texts are kept
  // The glide computer's settings still say LS8 here, so only the rule for a stored type can keep
  // ASW 20.
  GetGlobalIni()->SetString(L"common", L"fdr_type_glider", L"ASW 20");
  CFDRDocument again(false);
  EXPECT_EQ(again.GetDeclaration().GetGliderType(), CString(L"ASW 20"));  // a real type stays
  EXPECT_EQ(CFDRDocument::DistanceUnitCode(L"SM"), kUnitSm);
  // Codes are compared with case: "nm" is not "NM" and falls back to kilometres.
  EXPECT_EQ(CFDRDocument::DistanceUnitCode(L"nm"), kUnitKm);
}

// Shows that the two searches run in opposite directions over the same folder list: the flight
// folder is the last one that exists, the turnpoint file the first one found.
TEST_F(DocumentTest, DataFoldersFlightFolderAndTurnpointFile) {
  platform::SetStorageCardNames({L"Card A", L"Card B"});
  fs::create_directories(root_ / "Card A" / "qv_Data");
  fs::create_directories(root_ / "Card B" / "qv_Data");
  // With the device's own folder gone, Card B is the last existing folder. The list still names
  // the missing folder, as it holds candidates.
  fs::remove_all(root_ / "qv_Data");
  // Both cards hold the file, so the result can only come from the search order.
  qvtest::WriteBytes(root_ / "Card A" / "qv_Data" / "turnpoint.txt", "");
  qvtest::WriteBytes(root_ / "Card B" / "qv_Data" / "turnpoint.txt", "");
  CFDRDocument document(false);
  EXPECT_EQ(document.GetDataFolders(),
            (std::vector<CString>{L"\\Card A\\qv_Data", L"\\Card B\\qv_Data", L"\\qv_Data"}));
  EXPECT_EQ(document.GetFlightFolder(), CString(L"\\Card B\\qv_Data\\"));  // the last existing one
  EXPECT_EQ(document.GetTurnpointFile(), CString(L"\\Card A\\qv_Data\\turnpoint.txt"));  // the first holding it
}

// The stored flight folder exists and is therefore kept, although a data folder is there as well.
TEST_F(DocumentTest, AnExistingFlightFolderStaysAndAMissingTurnpointFileFallsBackInside) {
  fs::create_directories(root_ / "flights");
  GetGlobalIni()->SetString(L"common", L"path_igc_files", L"\\flights\\");
  CFDRDocument document(false);
  EXPECT_EQ(document.GetFlightFolder(), CString(L"\\flights\\"));
  EXPECT_EQ(document.GetTurnpointFile(), CString(L"\\qv_Data\\turnpoint.txt"));
  // An empty name stands for the document's own turnpoint file. That file does not exist, so the
  // load fails and leaves the database empty.
  EXPECT_FALSE(document.LoadDatabase(L"", true));
  EXPECT_EQ(document.GetDatabase().GetTurnpointCount(), 0);
}

// Covers the answer No: the question is asked exactly once and the file keeps its bytes.
TEST_F(DocumentTest, AChangedDatabaseIsSavedOnlyWhenTheUserSaysYes) {
  qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", "kept");
  platform::ui::RegisterString(IDS_DATABASE_CHANGED_SAVE, L"The turnpoint database was changed. Save changes?");
  platform::ui::ClearShownMessageBoxes();
  {
    CFDRDocument document(false);
    document.LoadDatabase(L"", true);
    document.GetDatabase().SetModified();
    // Queued before the block ends, because the question comes when the document is destroyed.
    platform::ui::PushMessageBoxAnswer(IDNO);
  }
  EXPECT_EQ(qvtest::ReadBytes(root_ / "qv_Data" / "turnpoint.txt"), "kept");
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"The turnpoint database was changed. Save changes?");
}

// A database that came from no file (turnpoints read from a recorder, a new route) is saved
// in the data folder's turnpoint file of the current format; a save that fails is shown.
TEST_F(DocumentTest, ASaveWithoutAFileNameGoesToTheDataFolderAndAFailureIsShown) {
  platform::ui::RegisterString(IDS_DATABASE_SAVE_FAILED, L"The turnpoints could not be saved in %s.");
  struct Case {
    const char* what;
    const wchar_t* filter;
    const char* file;
  } cases[] = {{"pocket file", L"pocketSorvane", "turnpoint.txt"}, {"SeeYou file", L"SeeYou", "turnpoint.cup"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed first, so that finding the file afterwards proves that this save wrote it.
    fs::remove(root_ / "qv_Data" / c.file);
    CFDRDocument document(false);
    // The chosen format decides the file name's extension: "SeeYou" leads to turnpoint.cup,
    // "pocketSorvane" to turnpoint.txt.
    document.SetTpFilter(c.filter);
    TurnpointPtr tp(new CTurnpoint);
    tp->m_name = L"Alpha";
    document.GetDatabase().AddTurnpoint(tp, true);
    platform::ui::ClearShownMessageBoxes();
    // A null name leaves the choice of the file to the document.
    EXPECT_TRUE(document.SaveDatabase(nullptr));
    EXPECT_TRUE(fs::exists(root_ / "qv_Data" / c.file));
    EXPECT_TRUE(platform::ui::ShownMessageBoxes().empty());
    // The document adopts the file it has just written as its turnpoint file.
    EXPECT_EQ(document.GetTurnpointFile(), CString(L"\\qv_Data\\") + CString(c.file));
    platform::ui::PushMessageBoxAnswer(IDNO);  // the question at exit
  }

  {
    CFDRDocument untouched(false);  // nothing loaded, nothing changed: no file is made
    // The first case of the loop left this file behind; it has to go before the check below can
    // show that nothing was written.
    fs::remove(root_ / "qv_Data" / "turnpoint.txt");
    EXPECT_TRUE(untouched.SaveDatabase(nullptr));
    EXPECT_FALSE(fs::exists(root_ / "qv_Data" / "turnpoint.txt"));
  }

  fs::remove_all(root_ / "qv_Data");  // nowhere to save
  CFDRDocument document(false);
  document.SetTpFilter(L"pocketSorvane");
  // Marks a change without adding content. An unmodified database would be reported as saved
  // without trying to write, as just shown.
  document.GetDatabase().SetModified();
  platform::ui::ClearShownMessageBoxes();
  // This one answers the failure message; the answer queued at the end is for the question when
  // the document goes.
  platform::ui::PushMessageBoxAnswer(IDOK);
  EXPECT_FALSE(document.SaveDatabase(nullptr));
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"The turnpoints could not be saved in \\qv_Data\\turnpoint.txt.");
  platform::ui::PushMessageBoxAnswer(IDNO);
}

// A file that did not load whole is never written over: a save goes to the first free name
// beside it, and an earlier such save is not written over either. Once the file loads whole
// again, it is saved in place.
TEST_F(DocumentTest, AFileThatDidNotLoadWholeIsSavedBesideUntilItLoads) {
  platform::ui::RegisterString(IDS_SAVED_BESIDE_UNREAD_FILE, L"%s not read whole, saved in %s.");
  // The first line is a good turnpoint and the second is not, so the load stops after something
  // has already been read.
  const std::string damaged = "1;00001;Alpha;4830000N;00930000E;500;W;;\nno turnpoint line\n";
  qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", damaged);
  // Takes the first name beside the damaged file, so the save has to move on to turnpoint-2.txt.
  qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint-1.txt", "an earlier save");
  CFDRDocument document(false);
  EXPECT_FALSE(document.LoadDatabase(L"", true));
  EXPECT_TRUE(document.DidNotLoadWhole(L"\\qv_Data\\turnpoint.txt"));
  // A partly read file leaves nothing in the database: Alpha was read but is dropped.
  EXPECT_EQ(document.GetDatabase().GetTurnpointCount(), 0) << "what was read before the damaged line is kept";
  // Gives the save something to write and a mark to look for, as route lines begin with "2;".
  document.GetDatabase().AddRoute(RoutePtr(new CRoute), true, false);
  platform::ui::ClearShownMessageBoxes();
  platform::ui::PushMessageBoxAnswer(IDOK);
  EXPECT_TRUE(document.SaveDatabase(nullptr));
  // Both older files must be unchanged byte for byte; the new route may only appear in the third.
  EXPECT_EQ(qvtest::ReadBytes(root_ / "qv_Data" / "turnpoint.txt"), damaged);
  EXPECT_EQ(qvtest::ReadBytes(root_ / "qv_Data" / "turnpoint-1.txt"), "an earlier save");
  EXPECT_NE(qvtest::ReadBytes(root_ / "qv_Data" / "turnpoint-2.txt").find("\n2;"), std::string::npos);
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"\\qv_Data\\turnpoint.txt not read whole, saved in \\qv_Data\\turnpoint-2.txt.");
  // Later saves without a name now go to the new file and not to the damaged one.
  EXPECT_EQ(document.GetTurnpointFile(), CString(L"\\qv_Data\\turnpoint-2.txt"));

  qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", "1;00001;Alpha;4830000N;00930000E;500;W;;\n");
  // The name is given in full because the document's own file is turnpoint-2.txt by now. A whole
  // load also takes the file off the list of those not read whole.
  EXPECT_TRUE(document.LoadDatabase(L"\\qv_Data\\turnpoint.txt", true));
  EXPECT_FALSE(document.DidNotLoadWhole(L"\\qv_Data\\turnpoint.txt"));
  document.GetDatabase().AddRoute(RoutePtr(new CRoute), true, false);
  EXPECT_TRUE(document.SaveDatabase(nullptr));
  EXPECT_NE(qvtest::ReadBytes(root_ / "qv_Data" / "turnpoint.txt").find("\n2;"), std::string::npos);
  // A further file beside it would mean that the document still held the repaired one for damaged.
  EXPECT_FALSE(fs::exists(root_ / "qv_Data" / "turnpoint-3.txt"));
  platform::ui::PushMessageBoxAnswer(IDNO);  // the question at exit
}

// What the format had to leave out is shown to the pilot after the save.
TEST_F(DocumentTest, TheSaveWarningIsShown) {
  CFDRDocument document(false);
  document.SetTpFilter(L"pocketSorvane");
  // One route more than the format takes: 50 are written and 1 is left out, which is the "1 of 51"
  // expected below.
  for (int i = 0; i < 51; ++i) document.GetDatabase().AddRoute(RoutePtr(new CRoute), true, false);
  platform::ui::ClearShownMessageBoxes();
  platform::ui::PushMessageBoxAnswer(IDOK);
  // Leaving out routes is a warning and no failure, so the save still answers true.
  EXPECT_TRUE(document.SaveDatabase(nullptr));
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  // Only this part is compared, so the rest of the warning's wording may change without breaking
  // the test.
  EXPECT_NE(shown[0].text.find(L"1 of 51 routes were not saved"), std::wstring::npos);
  platform::ui::PushMessageBoxAnswer(IDNO);  // the question at exit
}

}  // namespace
