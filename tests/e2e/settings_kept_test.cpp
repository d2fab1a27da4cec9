// What the settings give the pilot in the running glide computer: the FAI-area choice kept
// across a restart, the English build's units and device names on a fresh start, and a
// stored glider type that the program has no figures for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

using SettingsKept = DemoDeviceTest;

fs::path SettingsFile(const fs::path& device) { return device / "qv_Prog" / "pSorvane.ini.txt"; }

TEST_F(SettingsKept, FaiAreaShownIsKeptAcrossARestart) {
  // The FAI area dialog (page 1, button 1): its top button reads "ON" while the area is
  // hidden and "OFF" while it is shown. The first run switches it on and leaves with OK.
  const std::string open = kAfterStartUp + OpenMenuPage(1) + TapMenuButton(1, "FAI area");
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_,
                                      open + "screenshot before.png\ntap 120 22\n" + UntilShown("OFF") +
                                          "screenshot switched.png\ntap 160 296\nwaitgone FAI area\n",
                                      scratch_ / "run1", scratch_ / "run1.txt"));
  const std::vector<std::string> before = WindowTwin(scratch_ / "run1" / "before.png");
  ASSERT_GE(before.size(), 2u);
  ASSERT_EQ(before[0], "FAI area");
  ASSERT_EQ(before[1], "ON");
  ASSERT_EQ(WindowTwin(scratch_ / "run1" / "switched.png").at(1), "OFF");

  // Started again on the same device: the area is still shown.
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, open + "screenshot restarted.png\ntap 40 296\nwaitgone FAI area\n",
                                      scratch_ / "run2", scratch_ / "run2.txt"));
  const std::vector<std::string> restarted = WindowTwin(scratch_ / "run2" / "restarted.png");
  ASSERT_GE(restarted.size(), 2u);
  EXPECT_EQ(restarted[0], "FAI area");
  EXPECT_EQ(restarted[1], "OFF");
}

TEST_F(SettingsKept, AFreshStartShowsTheEnglishUnitsAndTheDeviceName) {
  fs::remove(SettingsFile(device_));
  // Units (page 1, button 3) and Interfaces (page 3, button 4), each left with Esc.
  const std::string script = kAfterStartUp + OpenMenuPage(1) + TapMenuButton(3, "Units") + "screenshot units.png\n" +
                             EscBackToMenu(1) + kCloseMenu + OpenMenuPage(3) + TapMenuButton(4, "Interfaces") +
                             "screenshot interfaces.png\ntap 40 296\nwaitgone Interfaces\n";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, scratch_ / "shots", scratch_ / "output.txt"));

  const std::vector<std::string> units = WindowTwin(scratch_ / "shots" / "units.png");
  const std::vector<std::string> expected{"Units",        "Altitudes",   "ft",  "Arrival height", "ft",
                                          "Distance",     "NM",          "Vert. speed", "kts", "Horiz. speed",
                                          "kts",          "Mass",        "lbs"};
  ASSERT_GE(units.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), units.begin()))
      << "units page:\n" << ReadFile(scratch_ / "shots" / "units.window.txt");

  // Device kind 0 is named from the string table.
  const std::vector<std::string> interfaces = WindowTwin(scratch_ / "shots" / "interfaces.png");
  ASSERT_GE(interfaces.size(), 2u);
  EXPECT_EQ(interfaces[0], "Interfaces");
  EXPECT_EQ(interfaces[1], "<User defined>");
}

TEST_F(SettingsKept, AStoredTypeWithoutFiguresIsLoggedAndToldOnce) {
  std::string settings = ReadFile(SettingsFile(device_));
  const size_t at = settings.find("\r\nPolar=1-26E\r\n");
  ASSERT_NE(at, std::string::npos);
  settings.replace(at, 16, "\r\nPolar=ASW 12\r\n");
  WriteFile(SettingsFile(device_), settings);

  // A bounded run prints every message it answers.
  Child program({SORVANE_PROGRAM, "--device", device_.string(), "--headless", "--run-seconds", "3"},
                scratch_ / "output.txt");
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << program.Output();
  ASSERT_EQ(program.ExitCode(), 0) << program.Output();
  const std::string output = program.Output();
  const std::string told = "pSorvane: message: The glider type 'ASW 12' has no polar figures";
  const size_t first = output.find(told);
  ASSERT_NE(first, std::string::npos) << output;
  EXPECT_EQ(output.find(told, first + 1), std::string::npos) << "told more than once:\n" << output;
  EXPECT_NE(output.find("load a polar file (.plr)", first), std::string::npos) << output;
  EXPECT_NE(ReadFile(device_ / "qv_Prog" / "Log.txt")
                .find("W: Polar 'ASW 12' has no figures in this program; flying with '1-26E' instead.\r\n"),
            std::string::npos);
}

}  // namespace
