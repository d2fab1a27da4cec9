#include "pocket/core/ini_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "pocket/core/action_assignment.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/mersenne.h"
#include "pocket/core/polar_settings_link.h"
#include "pocket/core/settings_block.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_parse.h"

namespace {

using coretest::ReadBytes;
using coretest::WriteBytes;
namespace fs = std::filesystem;

std::vector<std::wstring> gMessages;
int gAnswer = kIdNo;
int RecordMessage(const CString& text, UINT) {
  gMessages.push_back(text.Str());
  return gAnswer;
}

// A block in the file's text form, as any version of the program writes it.
std::string EncodeBlock(const std::vector<BYTE>& plain) {
  MtGenerator g;
  g.Seed(kSettingsScrambleSeed);
  std::string text = "//a\r\n//b\r\n";
  uint32_t sum = 0;
  char hex[9];
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i % 32 == 0) text += i ? "\r\n>>>" : ">>>";
    std::snprintf(hex, sizeof hex, "%02x", unsigned(plain[i] ^ g.NextByte()));
    text += hex;
    sum += plain[i];
  }
  std::snprintf(hex, sizeof hex, "%08x", sum);
  return text + "\r\n>>>" + hex;
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

template <typename T>
void PutAt(std::vector<BYTE>& b, size_t at, T v) {
  std::memcpy(&b[at], &v, sizeof v);
}
template <typename T>
T GetAt(const std::vector<BYTE>& b, size_t at) {
  T v;
  std::memcpy(&v, &b[at], sizeof v);
  return v;
}

class IniFileTest : public coretest::DeviceTest {
 protected:
  void SetUp() override {
    coretest::DeviceTest::SetUp();
    ResetSettingsDefaults();
    gChecklistNames = {L"Before take-off", L"Landing"};
    gMessages.clear();
    gAnswer = kIdNo;
    SetCoreMessageHandler(RecordMessage);
  }
  void TearDown() override {
    SetCoreMessageHandler(nullptr);
    gChecklistNames.clear();
    ResetSettingsDefaults();
    coretest::DeviceTest::TearDown();
  }
  fs::path IniPath() const { return root_ / "qv_Prog" / "pSorvane.ini.txt"; }
  void WriteIni(const std::string& text) { WriteBytes(IniPath(), text); }

  // Every kind of value away from its default.
  static void ChangeSettings() {
    bogLogNMEADefault = TRUE;
    igBestGlideAlt = -300;
    sgPolarName = L"LS4";
    igChecklistAuto = 1;
    igChecklistGearDown = 0;
    igIntegrationIntervall = 30;
    sgProfile = L"club";
    gUnitChoice[2] = 2;
    fgSafetyAltitude = 250.5f;
    gThumbFlags[1][3] = 4;
    gThumbKinds[1][3] = 17;
    igComPort = 7;
    igGpsDevice = 5;
    igBaudRate = 19200;
    igCurrentScreen = 2;
    igAlarmInterval = 45;
    gThresholdsHoriz[1] = 1.5f;
    gAirspaceClassMask = 0x1234;
    gZoomRows[1][7][8] = 0x40;
    gZoomRows[1][7][0] = 9;
    gMapOrientation[1] = 2;
    SetDefaultAssignments(TRUE, TRUE, TRUE, FALSE, FALSE);  // a table that keeps the menu reachable
    gActionSlots[7][8] = {19, 1};
    std::wcscpy(gDeclaration.pilot, L"A. Pilot");
    std::wcscpy(gDeclaration.callSign, L"XY");
    gLayerFlags[1][5] = 0xABCDEF;
    fgMacCready = 1.5f;
    igFlightComputer = 0x82;
    igInputFlags = 0x64000;
    gFlightComputerPolar[2] = -0.25;
    igWindSource = 0x81;
    gGliderScreenY[4] = 200.5;
    gMapOriginX[3] = 1234.5;
    igThumbLayout[2] = 3;
    gOptimisationActive[4] = TRUE;
    fgMagVariation = -0.05f;
    bogFullTextSearch = FALSE;
  }
};

TEST_F(IniFileTest, SaveLoadSaveReproducesTheFileByteForByte) {
  ChangeSettings();
  CIniFile ini;
  ASSERT_TRUE(ini.Save());
  const std::string first = ReadBytes(IniPath());
  ResetSettingsDefaults();
  EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvane.ini.txt"));
  EXPECT_EQ(igComPort, 7);
  EXPECT_EQ(sgPolarName, CString(L"LS4"));
  EXPECT_EQ(igChecklistAuto, 1);
  EXPECT_EQ(igChecklistGearDown, 0);
  EXPECT_EQ(gThumbKinds[1][3], 17);
  EXPECT_EQ(gZoomRows[1][7][8], 0x40);
  EXPECT_EQ(gActionSlots[7][8].action, 19);
  EXPECT_EQ(std::wstring(gDeclaration.pilot), L"A. Pilot");
  EXPECT_EQ(gLayerFlags[1][5], 0xABCDEFu);
  EXPECT_EQ(gGliderScreenY[4], 200.5);
  EXPECT_EQ(igThumbLayoutInUse, 3);  // the layout of current screen 2
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(ReadBytes(IniPath()), first);
}

TEST_F(IniFileTest, FileLayout) {
  ChangeSettings();
  CIniFile ini;
  ASSERT_TRUE(ini.Save());
  const std::string text = ReadBytes(IniPath());
  const std::string head =
      "//Um die Standardeinstellungen von pocket*Sorvane wiederherzustellen, k\xF6nnen Sie diese Datei l\xF6schen.\r\n"
      "//\xC4nderungen an dieser Datei sind unsicher und k\xF6nnen zu unerw\xFCnschten Ergebnissen f\xFChren.\r\n"
      "//It is safe to delete this file which will invoke all pocket*Sorvane defaults.\r\n"
      "//It is NOT safe to edit this file which may yield unwanted results.\r\n"
      " \r\n"
      "//------- Settings for pocket*Sorvane-Connect:\r\n"
      "glider_type=LS4\r\n"
      "logger_name=Volkslogger\r\n"
      "dist_unit=NM\r\n"
      "pilot_name=A. Pilot\r\n"
      " \r\n"
      "//------- Settings for pocket*Sorvane:\r\n"
      "sVersion=V4.00c\r\n"
      "bogLogNMEADefault=TRUE\r\n"
      "bogAirspaceTest=FALSE\r\n"
      "lBestGlideAlt=-300\r\n"
      "Polar=LS4\r\n"
      "Checklist=Landing\r\n"
      "ChecklistGearDown=Before take-off\r\n"
      "igIntegrationIntervall=30\r\n"
      "igApproxIntervall=10\r\n"
      "bogPrevMainMenuButton=FALSE\r\n"
      "sgProfile=club\r\n"
      "//WICHTIG  : \xC4ndern Sie NIE den nun folgenden Abschnitt mit Bin\xE4rdaten!\r\n"
      "//IMPORTANT: Definitely do NOT change the following section of binary data!\r\n>>>";
  ASSERT_EQ(text.substr(0, head.size()), head);
  // 280 data lines of 64 digits, then the checksum alone, without a line end.
  const std::string block = text.substr(head.size() - 3);
  ASSERT_EQ(block.size(), 280 * (3 + 64 + 2) + 3 + 8);
  for (size_t line = 0; line < 280; ++line) ASSERT_EQ(block.substr(line * 69, 3), ">>>") << line;
  EXPECT_EQ(block.substr(280 * 69, 3), ">>>");
  EXPECT_EQ(block.find_first_not_of("0123456789abcdef>\r\n"), std::string::npos);

  // The fields at their offsets.
  CString hex;
  for (size_t line = 0; line <= 280; ++line) hex += CString(block.substr(line * 69 + 3, line < 280 ? 64 : 8).c_str());
  std::vector<BYTE> plain(kBlockLength, 0);
  ASSERT_TRUE(CIniFile::DecodeBlock(hex, plain));
  EXPECT_EQ(GetAt<int32_t>(plain, 8 + 8), 2);           // distance unit
  EXPECT_EQ(GetAt<float>(plain, 52), 250.5f);
  EXPECT_EQ(GetAt<int32_t>(plain, 56 + 4 * (40 + 3)), 4);  // layout 1, placement 3
  EXPECT_EQ(GetAt<int32_t>(plain, 2624), 7);
  EXPECT_EQ(plain[2628], 5);
  EXPECT_EQ(GetAt<int32_t>(plain, 2636), 2);
  EXPECT_EQ(GetAt<uint16_t>(plain, 2640), 45);
  EXPECT_EQ(GetAt<float>(plain, 2644 + 12 + 4), 1.5f);
  EXPECT_EQ(GetAt<int32_t>(plain, 3184 + 8 * (7 * 16 + 8)), 19);
  EXPECT_EQ(GetAt<uint16_t>(plain, 4592), uint16_t(L'A'));
  EXPECT_EQ(GetAt<uint16_t>(plain, 4592 + 160), uint16_t(L'X'));
  EXPECT_EQ(GetAt<uint32_t>(plain, 4844 + 80 + 20), 0xABCDEFu);
  EXPECT_EQ(GetAt<float>(plain, 5036), 1.5f);
  EXPECT_EQ(GetAt<double>(plain, 5072 + 16), -0.25);
  EXPECT_EQ(plain[6637], 0x81);
  EXPECT_EQ(GetAt<double>(plain, 6712 + 32), 200.5);
  EXPECT_EQ(GetAt<double>(plain, 6800 + 24), 1234.5);
  EXPECT_EQ(GetAt<int32_t>(plain, 6932 + 16), 1);
  EXPECT_EQ(plain[7032 + 480 + 7 * 40 + 8], 0x40);  // zoom row 7 of map screen 1
  EXPECT_EQ(GetAt<int32_t>(plain, 8956), 0);
  for (size_t reserved : {32u, 47u, 2629u, 5068u, 6656u, 7992u, 8951u}) EXPECT_EQ(plain[reserved], 0xFF) << reserved;
}

TEST_F(IniFileTest, DamagedBlockKeepsEverySettingAndTheFile) {
  ChangeSettings();
  CIniFile writer;
  ASSERT_TRUE(writer.Save());
  std::string text = ReadBytes(IniPath());
  const size_t digit = text.find(">>>", text.find(">>>") + 1) + 10;
  text[digit] = text[digit] == '0' ? '1' : '0';
  WriteIni(text);
  ResetSettingsDefaults();
  CIniFile ini;
  EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvane.ini.txt"));
  EXPECT_EQ(igComPort, 1);  // the block's values are not taken
  EXPECT_EQ(fgMacCready, 0.0f);
  EXPECT_EQ(sgPolarName, CString(L"LS4"));  // the key lines are
  EXPECT_NE(LogText().find("E: Ini file section checksum error! Reverting to defaults.\r\n"), std::string::npos);
  // The next save keeps the damaged file beside the new one.
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(ReadBytes(root_ / "qv_Prog" / "pSorvane.ini.txt.rejected"), text);
}

TEST_F(IniFileTest, TruncatedOrGarbageFilesLeaveTheDefaults) {
  ChangeSettings();
  CIniFile writer;
  ASSERT_TRUE(writer.Save());
  const std::string full = ReadBytes(IniPath());
  std::string garbage;
  for (int i = 0; i < 5000; ++i) garbage.push_back(char((i * 7919) % 251));
  for (const std::string& text : {full.substr(0, full.size() - 2000), full.substr(0, full.size() - 5), garbage,
                                  std::string(">>>zz\r\nsVersion=V4.00c\r\n>>>0011")}) {
    WriteIni(text);
    ResetSettingsDefaults();
    CIniFile ini;
    ini.Load(0);
    EXPECT_EQ(igComPort, 1);
    EXPECT_EQ(igBaudRate, 4800);
    EXPECT_EQ(gActionSlots[7][8].action, -1);
  }
}

TEST_F(IniFileTest, LayoutByVersion) {
  struct Case {
    const wchar_t* version;
    SettingsLayout layout;
    bool spread;
  } cases[] = {
      {L"V2.80", SettingsLayout::V280, false},   {L"V2.80b", SettingsLayout::V280, false},
      {L"V3.00", SettingsLayout::V300, false},   {L"V3.00d", SettingsLayout::V300, false},
      {L"V3.00e", SettingsLayout::Current, true}, {L"V3.01", SettingsLayout::Current, true},
      {L"V3.10a", SettingsLayout::Current, true}, {L"V3.20", SettingsLayout::None, false},
      {L"V3.49", SettingsLayout::None, false},   {L"V3.50", SettingsLayout::Current, true},
      {L"V3.50k", SettingsLayout::Current, false}, {L"V3.70", SettingsLayout::Current, false},
      {L"V4.00c", SettingsLayout::Current, false}, {L"V4.01", SettingsLayout::None, false},
      {L"V0.00", SettingsLayout::None, false},   {L"", SettingsLayout::None, false},
  };
  for (const Case& c : cases) {
    bool spread = !c.spread;
    EXPECT_EQ(CIniFile::LayoutOfVersion(c.version, spread), c.layout) << CString(c.version).GetLength();
    if (c.layout == SettingsLayout::Current) {
      EXPECT_EQ(spread, c.spread);
    }
  }
}

TEST_F(IniFileTest, UnknownVersionIsIncompatibleButKeepsItsKeys) {
  std::vector<BYTE> block(kBlockLength, 0xFF);
  PutAt<int32_t>(block, 2624, 9);
  WriteIni("sVersion=V4.10\r\nPolar=Ka6\r\n" + EncodeBlock(block));
  CIniFile ini;
  EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvane.ini.txt;incompatible"));
  EXPECT_EQ(sgPolarName, CString(L"Ka6"));
  EXPECT_EQ(igComPort, 1);
  EXPECT_NE(LogText().find("I: INI file \\qv_Prog\\pSorvane.ini.txt is incompatible.\r\n"), std::string::npos);
}

TEST_F(IniFileTest, BlockWithoutVersionLineIsRefusedAndKept) {
  // One changed letter in the version key is enough to lose the version line.
  ChangeSettings();
  CIniFile writer;
  ASSERT_TRUE(writer.Save());
  std::string text = ReadBytes(IniPath());
  const size_t at = text.find("sVersion=");
  ASSERT_NE(at, std::string::npos);
  text[at + 7] = 'm';
  WriteIni(text);
  ResetSettingsDefaults();
  CIniFile ini;
  EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvane.ini.txt;incompatible"));
  EXPECT_EQ(sVersion, CString(L"V0.00"));
  EXPECT_EQ(igComPort, 1);                  // the block is not taken
  EXPECT_EQ(sgPolarName, CString(L"LS4"));  // the key lines are
  EXPECT_NE(LogText().find("I: INI file \\qv_Prog\\pSorvane.ini.txt is incompatible.\r\n"), std::string::npos);
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(ReadBytes(root_ / "qv_Prog" / "pSorvane.ini.txt.rejected"), text);
}

TEST_F(IniFileTest, KeyLinesWithoutVersionOrBlockAreTakenAsTheyAre) {
  WriteIni("Polar=Ka8\r\nigApproxIntervall=12\r\n");
  CIniFile ini;
  EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvane.ini.txt"));
  EXPECT_EQ(sgPolarName, CString(L"Ka8"));
  EXPECT_EQ(igApproxIntervall, 12);
  ASSERT_TRUE(ini.Save());
  EXPECT_FALSE(fs::exists(root_ / "qv_Prog" / "pSorvane.ini.txt.rejected"));
}

TEST_F(IniFileTest, KeyLines) {
  WriteIni(
      "Polar=a=b\r\nbogAirspaceTest=TRUE\r\nbogPrevMainMenuButton=yes\r\nChecklist=<SELECT>\r\n"
      "ChecklistGearDown=Unknown\r\nsgProfile=my profile/../x\r\nigLogLevel=5\r\nNoEquals\r\nunknown=1\r\n"
      "sgSpecialPW=secret\r\nigApproxIntervall=12");
  CIniFile ini;
  ini.Load(0);
  EXPECT_EQ(sgPolarName, CString(L"a"));
  EXPECT_TRUE(bogAirspaceTest);
  EXPECT_FALSE(bogPrevMainMenuButton);
  EXPECT_EQ(igChecklistAuto, -1);
  EXPECT_EQ(igChecklistGearDown, -2);
  EXPECT_EQ(sgProfile, CString(L"myprofilex"));
  EXPECT_EQ(igLogLevel, 5);
  EXPECT_EQ(sgSpecialPW, CString(L"secret"));
  EXPECT_EQ(igApproxIntervall, 12);  // the last line, without a line end
  ASSERT_TRUE(ini.Save());
  const std::string text = ReadBytes(IniPath());
  EXPECT_NE(text.find("\r\nChecklist=<SELECT>\r\n"), std::string::npos);
  // What no setting took stays as it was: a checklist not loaded now, the log level no save
  // writes, lines that are no setting; only those are told, once.
  for (const char* kept : {"ChecklistGearDown=Unknown", "igLogLevel=5", "NoEquals", "unknown=1"})
    EXPECT_NE(text.find(std::string("\r\n") + kept + "\r\n"), std::string::npos) << kept;
  ASSERT_EQ(gMessages.size(), 1u);
  EXPECT_EQ(gMessages[0].rfind(L"pocket*Sorvane could not read 2 lines of the settings file\r\n\r\n"
                               L"'\\qv_Prog\\pSorvane.ini.txt'\r\n\r\nThe first is line 8:\r\nNoEquals\r\n",
                               0),
            0u);
}

TEST_F(IniFileTest, LinesNoSettingTookStayThroughEverySave) {
  ChangeSettings();
  igChecklistGearDown = -2;  // none chosen: the file's own choice stays
  CIniFile writer;
  ASSERT_TRUE(writer.Save());
  std::string text = ReadBytes(IniPath());
  text.insert(text.find("sgProfile="), "fromAnotherVersion=3\r\nChecklistGearDown=Not loaded\r\n");
  WriteIni(text);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    gMessages.clear();
    ResetSettingsDefaults();
    CIniFile ini;
    ini.Load(0);
    EXPECT_EQ(igComPort, 7);  // the block is read
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_NE(gMessages[0].find(L"\r\nfromAnotherVersion=3\r\n"), std::wstring::npos);
    ASSERT_TRUE(ini.Save());
    const std::string saved = ReadBytes(IniPath());
    EXPECT_EQ(Occurrences(saved, "\r\nfromAnotherVersion=3\r\n"), 1u);
    EXPECT_EQ(Occurrences(saved, "\r\nChecklistGearDown=Not loaded\r\n"), 1u);
  }
  // A checklist the pilot chooses replaces the one kept.
  CIniFile ini;
  ini.Load(0);
  igChecklistGearDown = 1;
  ASSERT_TRUE(ini.Save());
  const std::string saved = ReadBytes(IniPath());
  EXPECT_EQ(saved.find("ChecklistGearDown=Not loaded"), std::string::npos);
  EXPECT_NE(saved.find("\r\nChecklistGearDown=Landing\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(root_ / "qv_Prog" / "pSorvane.ini.txt.rejected"));
}

TEST_F(IniFileTest, AFileOfNoSettingIsKeptAndToldOnce) {
  const std::string bytes = coretest::RandomBytes(6000, 20240611);
  const std::vector<std::string> files{bytes, "just some text\r\nof another program\r\n", coretest::Utf16Copy("Polar=LS 4\r\n")};
  for (const std::string& file : files) {
    gMessages.clear();
    WriteIni(file);
    ResetSettingsDefaults();
    CIniFile ini;
    EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvane.ini.txt"));
    EXPECT_EQ(igComPort, 1);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].rfind(L"pocket*Sorvane could not read the settings file\r\n\r\n'\\qv_Prog\\pSorvane.ini.txt'", 0),
              0u);
    EXPECT_NE(gMessages[0].find(L"'\\qv_Prog\\pSorvane.ini.txt.rejected'."), std::wstring::npos);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadBytes(root_ / "qv_Prog" / "pSorvane.ini.txt.rejected"), file);
    // The new file is the program's own: none of the old lines in it.
    EXPECT_EQ(ReadBytes(IniPath()).find("another program"), std::string::npos);
    EXPECT_EQ(gMessages.size(), 1u);
  }
}

TEST_F(IniFileTest, ShortBlockFillsOnlyItsFirstBytes) {
  std::vector<BYTE> block(64, 0xFF);
  PutAt<int32_t>(block, 8, 6);  // altitude unit ft
  igComPort = 4;
  WriteIni("sVersion=V4.00c\r\n" + EncodeBlock(block));
  CIniFile ini;
  ini.Load(0);
  EXPECT_EQ(gUnitChoice[0], 6);
  EXPECT_EQ(igComPort, 4);
}

TEST_F(IniFileTest, BlockRulesOfTheCurrentLayout) {
  ResetSettingsDefaults();
  std::vector<BYTE> block;
  FillBlock(SettingsLayout::Current, block);
  PutAt<int32_t>(block, 56, 5);        // layout 0 placement 0: kind 9 gets flags 32
  PutAt<int32_t>(block, 1336, 9);
  PutAt<int32_t>(block, 56 + 4, -1);   // placement 1: negative flags, not taken
  PutAt<int32_t>(block, 1336 + 4, 3);
  PutAt<uint32_t>(block, 2644, 0xFFFFFFFFu);  // first warning group reserved
  PutAt<float>(block, 2644 + 12, 9.0f);
  PutAt<int32_t>(block, 3184, 77);     // an action above 59
  PutAt<int32_t>(block, 3184 + 4, 1);
  PutAt<int32_t>(block, 3184 + 8, 12);
  PutAt<int32_t>(block, 2636, 4);      // current screen 4
  PutAt<int32_t>(block, 5056, 0x81);   // flight computer type 1
  PutAt<uint32_t>(block, 5060, 0x64000);
  block[7032 + 32] = 0x55;             // run-time reference of zoom row 0
  block[7032 + 8] = 0x66;              // zoom factor of the current copy is taken
  WriteIni("sVersion=V4.00c\r\n" + EncodeBlock(block));
  CIniFile ini;
  ini.Load(0);
  EXPECT_EQ(gThumbFlags[0][0], 32);
  EXPECT_EQ(gThumbKinds[0][0], 9);
  EXPECT_EQ(gThumbKinds[0][1], -1);
  EXPECT_EQ(gThresholdsAbove[0], 50.0f);
  EXPECT_EQ(gThresholdsHoriz[0], 9.0f);
  EXPECT_EQ(gActionSlots[0][0].action, -1);
  EXPECT_EQ(gActionSlots[0][0].option, 0);
  EXPECT_EQ(gActionSlots[0][1].action, 12);
  EXPECT_EQ(igCurrentScreen, 0);  // saved as 4, 0 after loading
  EXPECT_EQ(igInputFlags, 0x60000u);
  EXPECT_EQ(gZoomRows[0][0][32], 0);
  EXPECT_EQ(gZoomRows[0][0][8], 0x66);
}

// A damaged or foreign table that would lock the pilot out of the menu, the assignment
// editor or QUIT gets the reachability cells back at load, and the log says so; a table
// that keeps all three is taken as it is.
TEST_F(IniFileTest, ALoadedTableThatLocksThePilotOutIsMended) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cells;  // (row * 9 + column, entry) beside empty cells
    bool mended;
  };
  const Case cases[] = {
      {"empty table", {}, true},
      {"menu only on a menu page", {{4 * 9 + 7, 18}, {4 * 9 + 8, 19}, {2 * 9 + 0, 23}}, true},
      {"all three reachable", {{0 * 9 + 3, 18}, {7 * 9 + 2, 19}, {1 * 9 + 8, 23}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSettingsDefaults();
    std::vector<BYTE> block;
    FillBlock(SettingsLayout::Current, block);
    for (const auto& [cell, entry] : c.cells) PutAt<int32_t>(block, 3184 + 8 * (cell / 9 * 16 + cell % 9), entry);
    const size_t logBefore = LogText().size();
    WriteIni("sVersion=V4.00c\r\n" + EncodeBlock(block));
    CIniFile ini;
    ini.Load(0);
    int quit = 0, editor = 0, menu = 0;
    CountAssignments(quit, editor, menu);
    EXPECT_GE(quit, 1);
    EXPECT_GE(editor, 1);
    EXPECT_GE(menu, 1);
    const bool logged = LogText().find("unreachable", logBefore) != std::string::npos;
    EXPECT_EQ(logged, c.mended);
    if (!c.mended) { EXPECT_EQ(gActionSlots[6][1].action, -1); }  // nothing added
  }
}

// After a fresh start both map screens show waypoint symbols at every level and labels
// from level 1 on, larger and longer as the map zooms in; a fresh file keeps them.
TEST_F(IniFileTest, FreshDefaultsShowWaypointLabelsAndSymbols) {
  const auto field = [](int screen, int level, int offset) {
    int32_t v;
    std::memcpy(&v, gZoomRows[screen][level] + offset, sizeof v);
    return v;
  };
  CIniFile ini;
  ASSERT_TRUE(ini.Save());
  std::memset(gZoomRows, 0, sizeof gZoomRows);
  ini.Load(0);
  for (int screen = 0; screen < kMapScreens; ++screen)
    for (int level = 0; level < kZoomLevels; ++level) {
      SCOPED_TRACE(testing::Message() << "screen " << screen << " level " << level);
      EXPECT_EQ(field(screen, level, 0), level);
      EXPECT_GT(field(screen, level, 24), 0);  // symbol size
      const int size = field(screen, level, 16), length = field(screen, level, 28);
      if (level == 0) {
        EXPECT_EQ(size, 0);  // the widest view shows no names
        continue;
      }
      EXPECT_GT(size, field(screen, level - 1, 16));
      EXPECT_GT(length, field(screen, level - 1, 28));
      EXPECT_TRUE(field(screen, level, 36) == 400 || field(screen, level, 36) == 700);
      double factor;
      std::memcpy(&factor, gZoomRows[screen][level] + 8, sizeof factor);
      EXPECT_GE(factor, 1.0);
    }
}

TEST_F(IniFileTest, OlderKeyTableIsSpreadToSixteenCells) {
  std::vector<BYTE> block;
  FillBlock(SettingsLayout::Current, block);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 9; ++c) {
      PutAt<int32_t>(block, 3184 + 8 * (r * 9 + c), r * 9 + c < 60 ? r * 9 + c : -1);
      PutAt<int32_t>(block, 3184 + 8 * (r * 9 + c) + 4, 0);
    }
  WriteIni("sVersion=V3.50\r\n" + EncodeBlock(block));
  CIniFile ini;
  ini.Load(0);
  EXPECT_EQ(gActionSlots[1][0].action, 9);
  EXPECT_EQ(gActionSlots[6][5].action, 59);
  EXPECT_EQ(gActionSlots[7][8].action, -1);
}

TEST_F(IniFileTest, OlderLayouts) {
  std::vector<BYTE> v300(kBlockLengthV300, 0xFF);
  PutAt<int32_t>(v300, 1664, 5);        // serial port
  PutAt<int32_t>(v300, 56 + 4 * 40, 2);  // layout 1 placement 0
  PutAt<int32_t>(v300, 856 + 4 * 40, 9);
  PutAt<float>(v300, 3960, 2.5f);       // MacCready
  igCurrentScreen = 2;
  WriteIni("sVersion=V3.00\r\n" + EncodeBlock(v300));
  CIniFile ini;
  ini.Load(0);
  EXPECT_EQ(igComPort, 5);
  EXPECT_EQ(gThumbFlags[1][0], 32);
  EXPECT_EQ(fgMacCready, 2.5f);
  EXPECT_EQ(igCurrentScreen, 0);

  std::vector<BYTE> v280(kBlockLengthV280, 0xFF);
  PutAt<int32_t>(v280, 1020, 3);  // key cell 0: action 3 becomes 53
  PutAt<int32_t>(v280, 1024, 0);
  PutAt<int32_t>(v280, 1020 + 8 * 10, 7);  // row 1, cell 1
  PutAt<int32_t>(v280, 1020 + 8 * 10 + 4, 0);
  PutAt<int32_t>(v280, 624, 6);
  WriteIni("sVersion=V2.80\r\n" + EncodeBlock(v280));
  ini.Load(0);
  EXPECT_EQ(gActionSlots[0][0].action, 53);
  EXPECT_EQ(gActionSlots[1][1].action, 7);
  EXPECT_EQ(igComPort, 6);
}

TEST_F(IniFileTest, MissingFileAndBaseConfiguration) {
  CIniFile ini;
  EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvane.ini.txt"));
  EXPECT_EQ(LogText(), "");
  EXPECT_TRUE(ini.Load(1).IsEmpty());
  ASSERT_EQ(gMessages.size(), 1u);
  EXPECT_EQ(gMessages[0],
            L"Unable to load base configuration because file 'pSorvaneRESET.ini.txt' does not exist.");

  WriteBytes(root_ / "qv_Prog" / "pSorvaneRESET.ini.txt", "Polar=Base\r\n");
  WriteBytes(root_ / "qv_Data" / "turnpointRESET.txt", "base points");
  WriteBytes(root_ / "qv_Data" / "turnpoint.txt", "user points");
  WriteIni("Polar=User\r\n");
  gMessages.clear();
  EXPECT_TRUE(ini.Load(1).IsEmpty());  // declined from the menu: nothing, no further message
  EXPECT_EQ(gMessages.size(), 1u);
  EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvane.ini.txt"));
  EXPECT_EQ(sgPolarName, CString(L"User"));
  gAnswer = kIdYes;
  EXPECT_EQ(ini.Load(0), CString(L"\\qv_Prog\\pSorvaneRESET.ini.txt"));
  EXPECT_EQ(sgPolarName, CString(L"Base"));
  EXPECT_EQ(ReadBytes(root_ / "qv_Data" / "turnpoint.txt"), "base points");
}

TEST_F(IniFileTest, FailedSaveReportsAndKeepsTheOldFile) {
  WriteIni("Polar=Old\r\n");
  platform::SetAtomicWriteFailureForTests(100);
  CIniFile ini;
  EXPECT_FALSE(ini.Save());
  EXPECT_EQ(ReadBytes(IniPath()), "Polar=Old\r\n");
  EXPECT_NE(LogText().find("E: Unable to open ini file for writing!\r\n"), std::string::npos);
}

// A polar that keeps its own values, as the program's polar object does. Loading a type
// sets its reference mass and clears the bugs.
class FakePolarLink : public CPolarSettingsLink {
 public:
  struct Values {
    CString name = L"1-26E";
    float macCready = 1.0f;
    float mass = 315;
    int bugs = 0;
    float safety = 200;
    int bestGlide = -500;
  } polar;
  std::vector<CString> loaded;

  void CopyFromPolar() override {
    sgPolarName = polar.name;
    fgMacCready = polar.macCready;
    fgTakeOffMass = polar.mass;
    igBugs = polar.bugs;
    fgSafetyAltitude = polar.safety;
    igBestGlideAlt = polar.bestGlide;
  }
  void CopyToPolar() override {
    polar.macCready = fgMacCready;
    polar.mass = fgTakeOffMass;
    polar.bugs = igBugs;
    polar.safety = fgSafetyAltitude;
    polar.bestGlide = igBestGlideAlt;
    sgPolarName = polar.name;
  }
  void LoadPolar(const CString& name) override {
    loaded.push_back(name);
    polar.name = name;
    polar.mass = 400;
    polar.bugs = 0;
    sgPolarName = name;
    fgTakeOffMass = polar.mass;
    igBugs = 0;
  }
};

class IniFilePolarTest : public IniFileTest {
 protected:
  void SetUp() override {
    IniFileTest::SetUp();
    SetPolarSettingsLink(&link_);
  }
  void TearDown() override {
    SetPolarSettingsLink(nullptr);
    IniFileTest::TearDown();
  }
  // A settings file written from a polar flown as the pilot left it.
  std::string SavedFile() {
    link_.polar = {L"LS 4", 2.5f, 410.5f, 15, 300, -200};
    CIniFile writer;
    EXPECT_TRUE(writer.Save());
    link_.polar = {};
    ResetSettingsDefaults();
    return ReadBytes(IniPath());
  }
  FakePolarLink link_;
};

TEST_F(IniFilePolarTest, TheFileKeepsThePolarsOwnValues) {
  const std::string text = SavedFile();
  EXPECT_NE(text.find("\r\nglider_type=LS 4\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nPolar=LS 4\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nlBestGlideAlt=-200\r\n"), std::string::npos);

  CIniFile ini;
  ini.Load(0);
  ASSERT_EQ(link_.loaded, std::vector<CString>{CString(L"LS 4")});
  EXPECT_EQ(link_.polar.name, CString(L"LS 4"));
  EXPECT_EQ(link_.polar.macCready, 2.5f);
  EXPECT_EQ(link_.polar.mass, 410.5f);  // the block's mass, not the type's reference mass
  EXPECT_EQ(link_.polar.bugs, 15);
  EXPECT_EQ(link_.polar.safety, 300.0f);
  EXPECT_EQ(link_.polar.bestGlide, -200);
}

TEST_F(IniFilePolarTest, DamagedBlockLoadsTheGliderWithItsOwnMass) {
  std::string text = SavedFile();
  const size_t digit = text.find(">>>", text.find(">>>") + 1) + 10;
  text[digit] = text[digit] == '0' ? '1' : '0';
  WriteIni(text);
  CIniFile ini;
  ini.Load(0);
  EXPECT_EQ(link_.polar.name, CString(L"LS 4"));
  EXPECT_EQ(link_.polar.mass, 400.0f);
  EXPECT_EQ(link_.polar.bugs, 0);
  EXPECT_EQ(link_.polar.macCready, 1.0f);  // as the polar had it
  EXPECT_EQ(link_.polar.bestGlide, -200);  // a key line
}

TEST_F(IniFilePolarTest, RefusedFilesLeaveThePolarAsItIs) {
  const std::string text = SavedFile();
  for (const std::string& version : {std::string("sVersion=V4.10\r\n"), std::string("sVersiom=V4.00c\r\n")}) {
    std::string refused = text;
    refused.replace(refused.find("sVersion=V4.00c\r\n"), 17, version);
    WriteIni(refused);
    link_ = {};
    ResetSettingsDefaults();
    CIniFile ini;
    EXPECT_EQ(GetField(ini.Load(0), L";", 1), CString(L"incompatible")) << version;
    EXPECT_TRUE(link_.loaded.empty());
    EXPECT_EQ(link_.polar.name, CString(L"1-26E"));
    EXPECT_EQ(sgPolarName, CString(L"1-26E"));
    EXPECT_EQ(link_.polar.mass, 315.0f);
    EXPECT_EQ(link_.polar.macCready, 1.0f);
  }
}

}  // namespace
