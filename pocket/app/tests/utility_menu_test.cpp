// The main-menu entries of the utility dialogs in the running program: each opens its
// dialog, and what the pilot sets there reaches the program's own flight objects.
#include "program_dialog_fixture.h"

#include "pocket/core/main_menu_table.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/wind_store.h"

namespace apptest {
namespace {

using UtilityMenuTest = ViewTest;

TEST_F(UtilityMenuTest, EachEntryOpensItsDialog) {
  StartQuiet();
  struct Case {
    int entry;
    int escX, escY;  // the button that leaves the dialog, in dialog units
  };
  const Case cases[] = {{4, 15, 102}, {6, 15, 102}, {8, 43, 102},  {9, 15, 102},
                        {12, 9, 104}, {55, 15, 102}, {56, 15, 102}, {58, 15, 102}};
  for (const Case& c : cases) {
    const std::string shot = "menu_entry_" + std::to_string(c.entry) + ".png";
    fs::remove(shot);
    host_->ResetQuit();
    ASSERT_TRUE(host_->Script("screenshot " + shot + "\n" + TapDlu(c.escX, c.escY)));
    ExecuteMenuEntry(c.entry);
    EXPECT_TRUE(host_->ScriptDone()) << c.entry;
    EXPECT_TRUE(fs::exists(shot)) << c.entry;
  }
  EXPECT_TRUE(links_.calls.empty());  // none of them is a missing dialog any more
  EXPECT_EQ(LogText().find("is not available"), std::string::npos);
}

TEST_F(UtilityMenuTest, MacCreadyAndWindEntriesActOnTheProgramsFlightObjects) {
  StartQuiet();
  UseMetricUnits();  // MacCready steps by 0.1 m/s
  ASSERT_NE(pgPolar, nullptr);
  ASSERT_NE(pgWind, nullptr);
  pgPolar->SetMacCready(1.0f);
  ASSERT_TRUE(host_->Script(TapDlu(53, 64) + TapDlu(57, 102)));  // "+", OK
  ExecuteMenuEntry(6);
  EXPECT_NEAR(pgPolar->GetMacCready(), 1.1f, 1e-5);

  pgWind->iWindMode = 0;
  ASSERT_TRUE(host_->Script(TapDlu(68, 49) + TapDlu(57, 102)));  // "> Copy >", OK
  ExecuteMenuEntry(4);
  EXPECT_EQ(pgWind->iWindMode, 1);
}

}  // namespace
}  // namespace apptest
