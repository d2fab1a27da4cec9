// The pilot's settings across a restart of the program: the glider polar with its
// MacCready, mass, bugs and altitudes is loaded from the settings file and saved back;
// a settings file that cannot be read is refused, reported and kept.
#include "app_fixture.h"

#include "base/ticks_time.h"
#include "pocket/dialogs/checklist_text.h"
#include "pocket/flight/polar.h"
#include "pocket/position/position_peers.h"

namespace apptest {
namespace {

class SettingsRestartTest : public AppTest {
 protected:
  fs::path IniPath() const { return root_ / "qv_Prog" / "pSorvane.ini.txt"; }
  // A restart: the next run begins with the defaults of a fresh program.
  void Restart() {
    Shutdown();
    ResetSettingsDefaults();
    ASSERT_TRUE(Start());
  }
};

TEST_F(SettingsRestartTest, GliderAndPolarValuesSurviveARestart) {
  WriteText(root_ / "qv_Data" / "Mine.plr.txt", "350,100\r\n80,-0.6\r\n120,1.0\r\n160,-2.0\r\n");
  struct Case {
    const wchar_t* polar;  // what the pilot chooses
    const char* line;      // how the settings file names it
  } cases[] = {{L"ASH 26E", "ASH 26E"}, {L"Mine.plr", "Mine.plr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(Start());
    Restart();  // the program now runs on a settings file of its own
    ASSERT_NE(pgPolar, nullptr);
    pgPolar->Load(c.polar);
    pgPolar->SetMacCready(2.5f);
    pgPolar->fTakeOffMass = 410;
    pgPolar->iBugs = 15;
    pgPolar->fSafetyAltitude = 300;
    pgPolar->lBestGlideAlt = -200;
    pgPolar->Recalculate();
    CPolar expected = *pgPolar;
    Restart();

    const std::string text = ReadText(IniPath());
    EXPECT_NE(text.find(std::string("\r\nglider_type=") + c.line + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("\r\nPolar=") + c.line + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nlBestGlideAlt=-200\r\n"), std::string::npos);
    ASSERT_NE(pgPolar, nullptr);
    EXPECT_EQ(pgPolar->GetIniText(TRUE), CString(c.polar));
    EXPECT_EQ(pgPolar->sDesc.mass, expected.sDesc.mass);
    EXPECT_EQ(pgPolar->iPointCount, expected.iPointCount);
    EXPECT_EQ(pgPolar->GetMacCready(), 2.5f);
    EXPECT_EQ(pgPolar->fTakeOffMass, 410.0f);
    EXPECT_EQ(pgPolar->iBugs, 15);
    EXPECT_EQ(pgPolar->fSafetyAltitude, 300.0f);
    EXPECT_EQ(pgPolar->lBestGlideAlt, -200);
    // Flown as before: the polar was fitted again for that mass and those bugs.
    EXPECT_EQ(pgPolar->fC2, expected.fC2);
    EXPECT_EQ(pgPolar->fC0, expected.fC0);
    EXPECT_EQ(pgPolar->afSpeedToFly[25], expected.afSpeedToFly[25]);
    // The checklist shows the glider flown, not a stale copy.
    const ChecklistValues shown = CurrentChecklistValues();
    EXPECT_EQ(shown.polar, CString(c.polar));
    EXPECT_EQ(shown.mass, 410.0f);
    EXPECT_EQ(shown.bugs, 15);
    Shutdown();
    fs::remove(IniPath());
    ResetSettingsDefaults();
  }
}

TEST_F(SettingsRestartTest, SettingsFileWithoutVersionIsRefusedReportedAndKept) {
  ASSERT_TRUE(Start());
  pgPolar->LoadBuiltin(L"ASH 26E");
  igComPort = 6;
  Shutdown();
  std::string text = ReadText(IniPath());
  const size_t at = text.find("sVersion=V4.00c");
  ASSERT_NE(at, std::string::npos);
  text[at + 1] = 'W';  // one changed byte: no version line any more
  WriteText(IniPath(), text);
  ResetSettingsDefaults();
  Messages().clear();

  ASSERT_TRUE(Start());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            L"INI file '\\qv_Prog\\pSorvane.ini.txt' is NOT compatible with pocket*Sorvane V4.00c.\r\n\r\nActivating "
            L"defaults. Polar curve has been reset to \"1-26E\".");
  EXPECT_EQ(pgPolar->GetIniText(TRUE), CString(L"1-26E"));
  EXPECT_EQ(igComPort, 1);
  Shutdown();
  EXPECT_EQ(ReadText(root_ / "qv_Prog" / "pSorvane.ini.txt.rejected"), text);
  EXPECT_NE(ReadText(IniPath()).find("\r\nsVersion=V4.00c\r\n"), std::string::npos);
  EXPECT_TRUE(LinesInOrder(LogText(), {"I: INI file \\qv_Prog\\pSorvane.ini.txt is incompatible.\r\n",
                                       "W: Rejected INI file kept as \\qv_Prog\\pSorvane.ini.txt.rejected\r\n"}));
}

TEST_F(SettingsRestartTest, ThePositionStepKeepsTheRefreshDelayOfTheReachList) {
  ASSERT_TRUE(Start());
  ASSERT_NE(pgPolar, nullptr);
  constexpr DWORD kNow = 500000;
  // Two airfields 10 km away (refreshed every 2 s) that are not in the waypoint store, so
  // a refresh finds them unreachable and clears them.
  auto put = [](int entry, DWORD tick) {
    SReachable& e = pgPolar->aReachable[entry];
    e = {100.0f, -10.0f, -1.0f, entry, tick};
  };
  put(0, kNow - 1000);  // refreshed a second ago: not yet again
  put(1, kNow - 3000);  // due
  platform::SetTickSourceForTest([] { return kNow; });
  InstalledPositionPeers().UpdateReachable();
  platform::SetTickSourceForTest({});
  EXPECT_EQ(pgPolar->aReachable[0].iWaypoint, 0);
  EXPECT_EQ(pgPolar->aReachable[0].dwTick, kNow - 1000);
  EXPECT_EQ(pgPolar->aReachable[1].iWaypoint, -1);
}

}  // namespace
}  // namespace apptest
