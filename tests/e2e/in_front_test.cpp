// What takes the pilot's touch and keys when something lies in front, in the running glide
// computer: the lift of the tap-and-hold that opened the task context menu chooses nothing;
// while a question is open nothing beneath it takes a tap or a key; a dialog just opened from
// the main menu takes the hardware Esc; Enter and Esc in a dropped list close only the list,
// and the arrow keys scroll the choice into view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

using InFront = DemoDeviceTest;

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(InFront, TheLiftOfTheHoldThatOpenedTheContextMenuChoosesNothing) {
  // Task editing (the hardware key twice); the stylus held on empty map low on the screen,
  // where the menu, pushed up to fit, puts "Delete WP" under it; lifted once the menu shows.
  const std::string script = kAfterStartUp +
                             "key 193\nkey 193\n"
                             "down 120 180\nwaitwindow 30000 Delete WP\nup 120 180\n"
                             "screenshot lifted.png\n"
                             "key 27\n";
  const fs::path shots = scratch_ / "shots";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, shots, scratch_ / "output.txt"));
  // The menu still waits for a choice, in front, nothing in it chosen.
  EXPECT_EQ(WindowTwin(shots / "lifted.png"),
            (std::vector<std::string>{"WP insert", "Delete WP", "WP lock", "WP from list", "Config WP", "CP", "Task",
                                      "Optimization"}));
  const std::vector<std::string> sight = TwinLines(shots / "lifted.png", ".seen.txt");
  ASSERT_FALSE(sight.empty());
  EXPECT_EQ(sight[0], "seen | #32768 | WP insert");
}

TEST_F(InFront, NothingBeneathTheDeleteQuestionTakesATapOrAKey) {
  // Tasks, X: the question. Under it X again, the list's Esc, the hardware Esc and the key
  // that opens main-menu page #1; then Yes, and Tasks is in front again without its task.
  const std::string script = kAfterStartUp + OpenMenuPage(2) + "tap " + MenuButtonCentre(4) +
                             "\nwaitwindow 30000 Load task\n"
                             "tap 120 298\nwaitwindow 30000 Do you really wish to delete the task?\n"
                             "tap 120 298\ntap 200 298\nkey 27\nkey 196\n"
                             "screenshot question.png\n"
                             "tap 87 178\nwaitwindow 30000 Load task\n"
                             "screenshot answered.png\n"
                             "tap 200 298\nwaitwindow 30000 Menu #2\nkey 27\nwaitgone Main menu\n";
  const fs::path shots = scratch_ / "shots";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, shots, scratch_ / "output.txt"));
  // One question, over the task list that asked it.
  const std::vector<std::string> asked = TwinLines(shots / "question.png", ".seen.txt");
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0], "seen | #32770 | ");
  EXPECT_EQ(asked[1], "seen | #32770 | Tasks");
  EXPECT_EQ(WindowTwin(shots / "question.png").front(), "Do you really wish to delete the task?");
  EXPECT_EQ(TwinLines(shots / "answered.png", ".seen.txt").front(), "seen | #32770 | Tasks");
  // The program ended cleanly and saved the task list without the deleted task.
  const std::string turnpoints = ReadFile(device_ / "qv_Data" / "turnpoint.txt");
  ASSERT_FALSE(turnpoints.empty());
  EXPECT_EQ(turnpoints.find("Demo Quad"), std::string::npos) << turnpoints;
}

TEST_F(InFront, OkOfTheKeyEditorUnderItsRefusalDoesNotCloseIt) {
  // Menus and keys, row #3, the cell of "Menus and keys" cleared: refused, as the editor must
  // stay reachable. Under the refusal the editor's OK; then the refusal's OK (Enter).
  const std::string script = kAfterStartUp + OpenMenuPage(3) + "tap " + MenuButtonCentre(7) +
                             "\nwaitwindow 30000 Press the button\n"
                             "tap 210 158\nwaitwindow 30000 Menu #3: Press\n"
                             "tap 96 250\ntap 157 53\nwaitwindow 30000 it must exist at least once\n"
                             "tap 210 300\n"
                             "screenshot refusal.png\n"
                             "key 13\nwaitwindow 30000 Press the button\n"
                             "tap 40 300\nwaitwindow 30000 Menu #3\nkey 27\nwaitgone Main menu\n";
  const fs::path shots = scratch_ / "shots";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, shots, scratch_ / "output.txt"));
  const std::vector<std::string> sight = TwinLines(shots / "refusal.png", ".seen.txt");
  ASSERT_GE(sight.size(), 2u);
  EXPECT_EQ(sight[1], "seen | #32770 | Menus and keys");
}

TEST_F(InFront, TheHardwareEscClosesADialogJustOpenedFromTheMainMenu) {
  struct Case {
    const char* dialog;
    int page, button;
    const char* shows;  // a text of the dialog that no menu page shows
  };
  const Case cases[] = {
      {"Units", 1, 3, "Arrival height"},       {"Map", 2, 8, "Map orientation"},
      {"Date and Time", 4, 0, "Month"},        {"Optimizations", 4, 4, "active optimizations"},
      {"Flarm", 4, 1, "Flarm warnings"},       {"Waypoint view", 3, 2, "Size"},
  };
  // Each dialog: opened, Esc (key 27) before any tap, and its page of the main menu is back;
  // Esc again leaves the menu.
  std::string script = kAfterStartUp;
  for (const Case& c : cases)
    script += OpenMenuPage(c.page) + "tap " + MenuButtonCentre(c.button) + "\nwaitwindow 30000 " + c.shows +
              "\nkey 27\nwaitwindow 30000 Menu #" + std::to_string(c.page) + "\nkey 27\nwaitgone Main menu\n";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, scratch_ / "shots", scratch_ / "output.txt"));
}

TEST_F(InFront, EnterAndEscInADroppedListCloseOnlyTheList) {
  // Interfaces: the COM list (ten ports, eight rows shown) dropped and Enter; dropped again,
  // the arrows down to the last port, Esc. Flarm: its level list, Enter. Menus and keys: the
  // "Wind" cell's list, Esc. Each time the dialog stays in front; its own Esc closes it.
  std::string arrows;
  for (int port = 1; port < 9; ++port) arrows += "key 40\n";
  const std::string script =
      kAfterStartUp + OpenMenuPage(3) + "tap " + MenuButtonCentre(4) + "\nwaitwindow 30000 bps\n" +
      "tap 200 52\nkey 13\nwaitwindow 30000 bps\nscreenshot entered.png\n" +
      "tap 200 52\n" + arrows + "waitwindow 30000 > 9\nscreenshot scrolled.png\n" +
      "key 27\nwaitwindow 30000 bps\nscreenshot escaped.png\n" +
      "key 27\nwaitwindow 30000 Menu #3\nkey 27\nwaitgone Main menu\n" +  //
      OpenMenuPage(4) + "tap " + MenuButtonCentre(1) + "\nwaitwindow 30000 Flarm warnings\n" +
      "tap 120 40\nkey 13\nwaitwindow 30000 Flarm warnings\n" +
      "screenshot flarm.png\n" +
      "key 27\nwaitwindow 30000 Menu #4\nkey 27\nwaitgone Main menu\n" +  //
      OpenMenuPage(3) + "tap " + MenuButtonCentre(7) + "\nwaitwindow 30000 Press the button\n" +
      "tap 38 138\ntap 60 53\nkey 27\nwaitwindow 30000 Press the button\n" +
      "screenshot editor.png\n" +
      "key 27\nwaitwindow 30000 Menu #3\nkey 27\nwaitgone Main menu\n";
  const fs::path shots = scratch_ / "shots";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, shots, scratch_ / "output.txt"));
  // The list showed the last eight ports, the chosen one marked.
  EXPECT_EQ(WindowTwin(shots / "scrolled.png"), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "> 9"}));
  for (const char* picture : {"entered.png", "escaped.png", "flarm.png", "editor.png"}) {
    SCOPED_TRACE(picture);
    const std::vector<std::string> sight = TwinLines(shots / picture, ".seen.txt");
    ASSERT_FALSE(sight.empty());
    EXPECT_EQ(sight[0].rfind("seen | #32770 | ", 0), 0u) << "a dialog in front, no list";
  }
  EXPECT_EQ(WindowTwin(shots / "escaped.png").front(), "Interfaces");
  EXPECT_TRUE(Holds(WindowTwin(shots / "escaped.png"), "9"));  // Esc kept the port the arrows chose
  EXPECT_EQ(WindowTwin(shots / "flarm.png").front(), "Flarm");
  EXPECT_EQ(WindowTwin(shots / "editor.png").front(), "Menus and keys");
}

}  // namespace
