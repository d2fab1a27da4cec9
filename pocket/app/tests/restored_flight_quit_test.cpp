// QUIT's test whether a flight was flown, on a flight the start-up restored from Rec.txt
// and the program's own links: the optimisation thread works a restored flight off at about
// a hundred fixes a second, and QUIT stops it first, so the free distance is measured over
// every restored fix when it is asked, not over those the thread had reached.
#include "view_fixture.h"

#include <cstdio>
#include <string>

#include "pocket/position/fix_index_users.h"
#include "pocket/position/fixes.h"
#include "pocket/position/igc_save.h"
#include "pocket/position/recovery_file.h"

namespace apptest {
namespace {

// A straight flight north from 48 N 11 E: one B record every 4 s, 0.1' (185 m) apart,
// climbing a metre a record.
std::string StraightFlightRecords(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const int t = 36000 + 4 * i;
    const int thousandths = 100 * i;  // of a minute of latitude
    char line[64];
    std::snprintf(line, sizeof line, "B%02d%02d%02d48%02d%03dN01100000EA%05d%05d500500\r\n", t / 3600, t / 60 % 60,
                  t % 60, thousandths / 1000, thousandths % 1000, 1000 + i, 1010 + i);
    text += line;
  }
  return text;
}

class RestoredFlightAtQuit : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    WriteText(root_ / "qv_Prog" / "Rec.txt", StraightFlightRecords(400));
    StartQuiet();
  }
};

TEST_F(RestoredFlightAtQuit, TheFreeDistanceCoversEveryRestoredFix) {
  ASSERT_NE(pgRecoveryFile, nullptr);
  ASSERT_TRUE(host_->Script("answer 6"));  // "Recover flight made so far NOW?"
  ASSERT_EQ(pgRecoveryFile->Recover(), 400);
  ASSERT_EQ(gFixes.iLastFix, 399);
  // 399 legs of 185 m: about 74 km in a straight line.
  EXPECT_NEAR(FixIndexUsers().FreeDistance(), 399 * 0.1852, 1.0);

  bogIgcOnlyAfterFlight = TRUE;
  ASSERT_TRUE(host_->Script("answer 7"));  // "Airborne?": No, the flight is stored
  CString stored;
  EXPECT_EQ(SaveIgcFile(pgRecoveryFile, &stored), IgcSaveResult::Stored) << LogText();
}

}  // namespace
}  // namespace apptest
