// The pilot's settings across a restart of the program.
#include "app_fixture.h"

#include "base/ticks_time.h"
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
