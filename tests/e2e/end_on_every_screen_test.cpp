// The program ends cleanly whatever the pilot has open: every main-menu page, every dialog
// and page its entries open (the second pages of the page cycles, the keyboard, a message
// over a dialog), end to end on the demo device. Each screen is opened by the pilot's
// scripted taps and photographed; once its picture's text twin shows it, either SIGTERM
// comes, or the script simply runs out (which queues a quit for the program). Either way
// the program must end by itself: exit status 128 + 15 for the signal and 0 for the end of
// the script, the settings saved and the log's last line written. A loop that took the
// dialog a quit ended for "next page" or "ask again" would turn for ever instead.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

// How the screen was left: SIGTERM while it is open, or the script ran out.
enum class Ending { Sigterm, ScriptEnd };

struct OpenScreen {
  const char* name;
  std::string taps;       // script lines from the map, once the start-up is over
  const char* shownLine;  // a line of the picture's window text that shows the screen is open
};

// Button (row, column) of main-menu page `page` (0..3), each tap once its page is in front.
std::string MenuButton(int page, int row, int column) { return OpenMenuPage(page + 1) + TapMenuButton(row * 3 + column); }

// The page button of the settings pages ("1/2 >>>" and alike) in the bottom row's middle,
// tapped once the first page is in front.
const std::string kPageButton = UntilShown("1/2 >>>") + "tap 120 297\n";

const OpenScreen kScreens[] = {
    {"MainMenuPage1", OpenMenuPage(1), "Menu #1"},
    {"MainMenuPage2", OpenMenuPage(2), "Menu #2"},
    {"MainMenuPage3", OpenMenuPage(3), "Menu #3"},
    {"MainMenuPage4", OpenMenuPage(4), "Menu #4"},
    {"Wind", MenuButton(0, 0, 0), "Wind"},
    {"FaiArea", MenuButton(0, 0, 1), "FAI area"},
    {"GoTo", MenuButton(0, 0, 2), "GoTo"},
    {"Units", MenuButton(0, 1, 0), "Units"},
    {"UnitsSecondPage", MenuButton(0, 1, 0) + kPageButton, "2/2 >>>"},
    {"Zooms", MenuButton(0, 1, 1), "Disp. Opt."},
    {"Altitudes", MenuButton(0, 1, 2), "Altitudes"},
    {"AltitudesSecondPage", MenuButton(0, 1, 2) + kPageButton, "2/2 >>>"},
    {"MacCready", MenuButton(0, 2, 0), "MacCready"},
    {"Polar", MenuButton(1, 0, 0), "Polar"},
    {"LoggerDeclaration", MenuButton(1, 0, 1), "Declaration"},
    {"Statistics", MenuButton(1, 0, 2), "Statistics"},
    {"IgcFiles", MenuButton(1, 1, 0), "IGC files"},
    {"Tasks", MenuButton(1, 1, 1), "Tasks"},
    {"ChecklistMessage", MenuButton(1, 2, 0), "pocket*Sorvane was unable to locate checklists!"},
    {"Info", MenuButton(1, 2, 1), "Info"},
    {"MapLayers", MenuButton(1, 2, 2), "Map"},
    {"AirspaceDistances", MenuButton(2, 0, 0), "Airspace distances"},
    {"AirspaceClasses", MenuButton(2, 0, 1), "Airspace classes"},
    {"WaypointView", MenuButton(2, 0, 2), "Waypoint view"},
    {"Settings", MenuButton(2, 1, 0), "Settings"},
    {"SettingsSecondPage", MenuButton(2, 1, 0) + kPageButton, "2/2 >>>"},
    {"Interfaces", MenuButton(2, 1, 1), "Interfaces"},
    {"InterfacesSecondPage", MenuButton(2, 1, 1) + kPageButton, "2/2 >>>"},
    {"MenusAndKeys", MenuButton(2, 2, 1), "Menus and keys"},
    {"QuitQuestion", MenuButton(2, 2, 2), "Quit pocket*Sorvane?"},
    {"DateAndTime", MenuButton(3, 0, 0), "Date and Time"},
    {"Flarm", MenuButton(3, 0, 1), "Flarm"},
    {"Quennet", MenuButton(3, 0, 2), "Quennet"},
    {"Optimizations", MenuButton(3, 1, 1), "Optimizations"},
    {"ClimbMaximizer", MenuButton(3, 1, 2), "Climb Maximizer"},
    {"About", MenuButton(3, 2, 0), "About"},
    {"SearchKeyboard", MenuButton(0, 0, 2) + "waitfor GoTo\ntap 200 116\n", "Keyboard"},
    {"PartnerKeyboard", OpenPartnerKeyboard(), "Enter partner code!"},
    // A key (then the delete button reads "X"), then OK: the code is refused.
    {"InvalidPartnerCode", OpenPartnerKeyboard() + "tap 20 260\n" + UntilShown("X") + "tap 20 20\n",
     "Invalid partner code"},
};

struct EndCase {
  OpenScreen screen;
  Ending ending;
};

// Test names stay readable in the test list.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.screen.name << (c.ending == Ending::Sigterm ? " with SIGTERM" : " to the end of the script");
}

std::vector<EndCase> AllEndCases() {
  std::vector<EndCase> cases;
  for (const OpenScreen& screen : kScreens)
    for (Ending ending : {Ending::Sigterm, Ending::ScriptEnd}) cases.push_back({screen, ending});
  return cases;
}

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

class EndOnEveryScreen : public DemoDeviceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOnEveryScreen, EndsCleanlyWithTheSettingsSaved) {
  const EndCase c = GetParam();
  const fs::path settings = device_ / "qv_Prog" / "pSorvane.ini.txt";
  const fs::path log = device_ / "qv_Prog" / "Log.txt";
  // The settings file as an old one: the end of the run writes it anew.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(settings, old);

  // The pilot's pace: the start-up (the data loaded behind the start-up window) is over
  // before the first tap; on a slow machine its windows would otherwise open in the middle
  // of the taps and take them. Each tap comes once the window it is meant for is in front,
  // and the picture once the screen is. With a signal to come, the script waits on past the
  // picture.
  const fs::path picture = scratch_ / "open.png";
  WriteFile(scratch_ / "script.txt", std::string(kStartUpOver) + c.screen.taps + UntilShown(c.screen.shownLine) +
                                         "screenshot " + picture.string() + "\n" +
                                         (c.ending == Ending::Sigterm ? "wait 900000\n" : ""));
  Child program({SORVANE_PROGRAM, "--device", device_.string(), "--script", (scratch_ / "script.txt").string(),
                 "--screenshots", scratch_.string()},
                scratch_ / "output.txt");
  ASSERT_TRUE(program.Started());

  // The screen is open: its window's texts are beside the picture.
  const fs::path shown = scratch_ / "open.window.txt";
  const auto until = Clock::now() + kExitWait;
  while (!HasLine(ReadFile(shown), c.screen.shownLine)) {
    ASSERT_LT(Clock::now(), until) << c.screen.name << " did not open; the picture's window text:\n"
                                   << ReadFile(shown) << program.Output();
    if (c.ending == Ending::Sigterm) {
      ASSERT_FALSE(program.Ended()) << "pSorvane ended:\n" << program.Output();
    }
    if (program.Ended()) break;  // the twin is complete once the program has ended
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(HasLine(ReadFile(shown), c.screen.shownLine)) << ReadFile(shown);

  if (c.ending == Ending::Sigterm) program.Signal(SIGTERM);
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << "pSorvane did not end from " << c.screen.name << ":\n"
                                             << program.Output();
  EXPECT_EQ(program.ExitCode(), c.ending == Ending::Sigterm ? 128 + SIGTERM : 0) << program.Output();

  // The settings were saved, and the log says so and was closed last.
  EXPECT_GT(fs::last_write_time(settings), old);
  EXPECT_GT(fs::file_size(settings), 0u);
  EXPECT_TRUE(SavedThenClosed(ReadFile(log)));
}

// The offer to recover an interrupted flight is a question without Cancel: SIGTERM while it
// is asked ends the program without an answer on the pilot's behalf, and the flight stays in
// the recovery file, byte for byte, to be offered again at the next start.
TEST_F(DemoDeviceTest, SigtermWhileTheRecoveryIsOfferedKeepsTheFlight) {
  const fs::path rec = device_ / "qv_Prog" / "Rec.txt";
  const std::string flight =
      "AXXX001\r\nHFDTE181226\r\nB1200004800000N01130000EA0100001000\r\nB1200014800100N01130000EA0101001010\r\n";
  WriteFile(rec, flight);
  const fs::path picture = scratch_ / "offer.png";
  // The offer comes during the start-up, at a moment no script can know: a picture every
  // half second until it shows.
  std::string script;
  for (int i = 0; i < 240; ++i) script += "wait 500\nscreenshot " + picture.string() + "\n";
  WriteFile(scratch_ / "script.txt", script + "wait 900000\n");
  Child program({SORVANE_PROGRAM, "--device", device_.string(), "--script", (scratch_ / "script.txt").string(),
                 "--screenshots", scratch_.string()},
                scratch_ / "output.txt");
  ASSERT_TRUE(program.Started());
  const fs::path shown = scratch_ / "offer.window.txt";
  const auto until = Clock::now() + kExitWait;
  while (!HasLine(ReadFile(shown), "Airborne?")) {
    ASSERT_FALSE(program.Ended()) << "pSorvane ended:\n" << program.Output();
    ASSERT_LT(Clock::now(), until) << "no recovery offer; the picture's window text:\n" << ReadFile(shown);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  program.Signal(SIGTERM);
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << "pSorvane did not end:\n" << program.Output();
  EXPECT_EQ(program.ExitCode(), 128 + SIGTERM) << program.Output();
  EXPECT_EQ(ReadFile(rec), flight);
  const std::string log = ReadFile(device_ / "qv_Prog" / "Log.txt");
  EXPECT_NE(log.find("I: The offer to recover the flight was not answered; Rec.txt is kept."), std::string::npos) << log;
  EXPECT_NE(log.rfind("I: Terminating pocket*Sorvane "), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Screens, EndOnEveryScreen, ::testing::ValuesIn(AllEndCases()),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.screen.name) +
                                  (info.param.ending == Ending::Sigterm ? "Sigterm" : "ScriptEnd");
                         });

}  // namespace
