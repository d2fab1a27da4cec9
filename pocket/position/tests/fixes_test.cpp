#include <cfloat>

#include "fix_store_fixture.h"
#include "host/sound.h"
#include "pocket/core/atmosphere.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/wind_store.h"

namespace {
using fixtest::FixStoreTest;
using fixtest::kLon;
using fixtest::LatAt;

TEST_F(FixStoreTest, JumpCheckStartsWithTheThirdFix) {
  fixes_->AddFirstFix(36000, LatAt(0), kLon, 500, 510);
  // 100 km in one second: the second fix is never checked.
  const double far = LatAt(0) + 100.0 / 6371.0;
  EXPECT_EQ(fixes_->AddFix(36001, far, kLon, 500, 510, -1, -1, -1, FLT_MAX), 1);
  EXPECT_EQ(fixes_->iLastFix, 1);
  struct Case {
    double km;
    int32_t dt;
    int result;
  } cases[] = {
      {0.34, 1, 0},  // 1224 km/h
      {0.33, 1, 1},  // 1188 km/h
      {1.0, 0, 0},   // no time for a distance: infinite speed
  };
  int32_t t = 36001;
  double lat = far;
  for (const Case& c : cases) {
    const int before = fixes_->iLastFix;
    const double next = lat + c.km / 6371.0;
    EXPECT_EQ(fixes_->AddFix(t + c.dt, next, kLon, 500, 510, -1, -1, -1, FLT_MAX), c.result) << c.km;
    EXPECT_EQ(fixes_->iLastFix, before + c.result);
    if (c.result) {
      lat = next;
      t += c.dt;
    }
  }
}

TEST_F(FixStoreTest, RepeatedTimeIsConsumedWithoutStoring) {
  Fly(3);
  EXPECT_EQ(fixes_->AddFix(36002, LatAt(2), kLon, 600, 600, -1, -1, -1, FLT_MAX), 1);
  EXPECT_EQ(fixes_->iLastFix, 2);
  EXPECT_EQ(fixes_->shAltBaro[2], 504);
}

TEST_F(FixStoreTest, MidnightKeepsTimeIncreasingAndLogsOnce) {
  fixes_->AddFirstFix(86398, LatAt(0), kLon, 500, 510);
  ASSERT_EQ(fixes_->AddFix(86399, LatAt(1), kLon, 500, 510, -1, -1, -1, FLT_MAX), 1);
  ASSERT_EQ(fixes_->AddFix(1, LatAt(2), kLon, 500, 510, -1, -1, -1, FLT_MAX), 1);
  ASSERT_EQ(fixes_->AddFix(3, LatAt(3), kLon, 500, 510, -1, -1, -1, FLT_MAX), 1);
  EXPECT_EQ(fixes_->lDayOffset, 86400);
  EXPECT_EQ(fixes_->lTime[2], 3);
  EXPECT_EQ(fixes_->lTime[3], 5);
  const std::string log = LogText();
  EXPECT_NE(log.find("I: Time went across midnight: lTimeNew=3 < lTimeLast=1!\r\n"), std::string::npos);
  EXPECT_EQ(log.find("midnight", log.find("midnight") + 1), std::string::npos);
}

TEST_F(FixStoreTest, GroundSpeedTrackAndClimbAreDerived) {
  Fly(3);
  // 0.010' of latitude per second = 18.52 m/s = 66.7 km/h due north; 2 m/s climb.
  EXPECT_NEAR(fixes_->GetGroundSpeed(), 66.7, 0.1);
  EXPECT_NEAR(fixes_->GetTrack(), 0.0, 1e-6);
  EXPECT_EQ(fixes_->shVario10[2], 20);
  EXPECT_EQ(fixes_->shClimbAvg10[2], 20);
  EXPECT_EQ(fixes_->lDtLast, 1);
  float track = 0, gs = 0;
  int32_t dt = 0;
  EXPECT_EQ(fixes_->GetHistoryEntry(0, track, gs, dt), 2);
  EXPECT_EQ(fixes_->GetHistoryEntry(1, track, gs, dt), 1);
  EXPECT_EQ(fixes_->GetHistoryEntry(2, track, gs, dt), 0);
  EXPECT_EQ(gs, 0);  // fix 0 never entered the ring
  // Given values win over derived ones.
  ASSERT_EQ(fixes_->AddFix(36003, LatAt(3), kLon, 506, 516, 80.0f, 0.5f, -1, -3.0f), 1);
  EXPECT_FLOAT_EQ(fixes_->GetGroundSpeed(), 80.0f);
  EXPECT_FLOAT_EQ(fixes_->GetTrack(), 0.5f);
  EXPECT_EQ(fixes_->shVario10[3], -30);
  EXPECT_FLOAT_EQ(fixes_->fGsMax, 80.0f);
}

TEST_F(FixStoreTest, PerFixWorkRunsInItsFixedOrder) {
  CWind wind;
  wind.SetFixSource(fixes_.get());
  CWind* saved = pgWind;
  pgWind = &wind;
  Fly(2);
  links_.calls.clear();
  ASSERT_EQ(AddStep(2), 1);
  pgWind = saved;
  auto at = [&](const std::string& call) {
    for (size_t i = 0; i < links_.calls.size(); ++i)
      if (links_.calls[i] == call) return int(i);
    return -1;
  };
  const std::vector<std::string> order = {
      "lock tiles", "refresh 0", "refresh 1", "refresh 2", "refresh 3", "refresh 4", "refresh 5",
      "state 6=2",  "state 7=2", "field 8.0", "field 8.1", "field 9.0", "field 9.1", "state 10=2",
      "state 11=2", "state 16=2", "unlock tiles"};
  int previous = -1;
  for (const std::string& call : order) {
    const int position = at(call);
    ASSERT_GT(position, previous) << call;
    previous = position;
  }
}

TEST_F(FixStoreTest, ThinningAtCapacityKeepsEndsAndReferencedFixes) {
  users_.pinnedTimes = {1, 2, 3, 777, 778, 4000, 4998};
  links_.replay = true;  // no recording: this is about the store alone
  Fly(FIX_CAPACITY);
  ASSERT_EQ(fixes_->iLastFix, FIX_CAPACITY - 1);
  links_.calls.clear();
  ASSERT_EQ(AddStep(FIX_CAPACITY), 1);
  EXPECT_EQ(users_.marks, 1);
  EXPECT_EQ(users_.remaps, 1);
  EXPECT_NEAR(fixes_->iLastFix, FIX_CAPACITY / 2, 10);
  EXPECT_EQ(fixes_->lTime[0], 0);
  EXPECT_EQ(fixes_->lTime[fixes_->iLastFix], FIX_CAPACITY);
  EXPECT_EQ(fixes_->lTime[fixes_->iLastFix - 1], FIX_CAPACITY - 1);  // the newest before the thinning
  for (int32_t t : users_.pinnedTimes) {
    bool found = false;
    for (int i = 0; i <= fixes_->iLastFix; ++i) found = found || fixes_->lTime[i] == t;
    EXPECT_TRUE(found) << t;
  }
  EXPECT_EQ(users_.remappedTimes.size(), users_.pinnedTimes.size());
  EXPECT_NE(std::find(links_.calls.begin(), links_.calls.end(), "invalidate track"), links_.calls.end());
  // The integration window index still names a fix older than the window.
  // (The thinned fixes are 2 s apart, so the window may fall short of the interval by up to 2 s.)
  EXPECT_GE(fixes_->lTime[fixes_->iLastFix] - fixes_->lTime[fixes_->iIdxInteg], igIntegrationIntervall - 2);
  EXPECT_LE(fixes_->lTime[fixes_->iLastFix] - fixes_->lTime[fixes_->iIdxInteg], igIntegrationIntervall + 2);
  // Long flights stay within capacity, in time order, with the pins.
  for (int i = FIX_CAPACITY + 1; i < 3 * FIX_CAPACITY; ++i) ASSERT_EQ(AddStep(i), 1);
  ASSERT_LT(fixes_->iLastFix, FIX_CAPACITY);
  for (int i = 1; i <= fixes_->iLastFix; ++i) ASSERT_LT(fixes_->lTime[i - 1], fixes_->lTime[i]);
  EXPECT_GE(fixes_->shThinPasses, 2);
  for (int32_t t : users_.pinnedTimes) {
    bool found = false;
    for (int i = 0; i <= fixes_->iLastFix; ++i) found = found || fixes_->lTime[i] == t;
    EXPECT_TRUE(found) << t;
  }
}

TEST_F(FixStoreTest, DrawFlagsDropFixesOnTheSamePixel) {
  links_.scale = 1.0;  // 18 m of latitude is far below one pixel at 1000 px/rad
  Fly(3);
  for (int k = 0; k < kDrawLevels; ++k) {
    EXPECT_EQ(fixes_->iDrawFlag[k][0], 1);
    EXPECT_EQ(fixes_->iDrawFlag[k][2], 0) << k;
  }
  links_.scale = 1e5;  // 0.29 px per fix at projection 0
  fixes_->RecomputeVisibility();
  for (int k = 0; k < kDrawLevels; ++k) EXPECT_EQ(fixes_->iDrawFlag[k][2], 1) << k;
}

TEST_F(FixStoreTest, AltitudeKindsFollowTheValidFlags) {
  fgGeoidCorrection = 10;
  Fly(1);
  fixes_->shAltBaro[0] = 800;
  fixes_->shAltGps[0] = 900;
  const float qnhShift = PressureToAltitude(fixes_->fQnh);
  struct Case {
    int kind;
    bool baro, gps, fallback;
    int16_t baroValue, gpsValue;
    float expected;
  } cases[] = {
      {0, true, true, true, 800, 900, 800 - qnhShift},
      {0, false, true, true, 800, 900, 910},
      {0, false, true, false, 800, 900, -FLT_MAX},
      {0, true, true, true, -999, 900, 910},
      {1, true, true, true, -999, 900, -FLT_MAX},
      {1, true, false, true, 800, 900, 800},
      {2, false, true, true, 800, -999, -999},
      {2, true, false, true, 800, 900, -FLT_MAX},
      {3, false, true, true, 800, 900, 910 + qnhShift},
      {5, true, true, true, 800, 900, 910},
      {6, true, true, true, 800, 900, -FLT_MAX},
  };
  for (const Case& c : cases) {
    links_.baroValid = c.baro;
    links_.gpsValid = c.gps;
    fixes_->shAltBaro[0] = c.baroValue;
    fixes_->shAltGps[0] = c.gpsValue;
    EXPECT_FLOAT_EQ(fixes_->GetAltitude(c.kind, -1, c.fallback), c.expected) << c.kind;
  }
  links_.baroValid = links_.gpsValid = true;
  fixes_->shAltBaro[0] = 800;
  links_.altitudeSource = 1;
  EXPECT_FLOAT_EQ(fixes_->GetAltitude(4, 0, TRUE), 910);
  links_.altitudeSource = 0;
  EXPECT_FLOAT_EQ(fixes_->GetAltitude(4, 0, TRUE), 800 - qnhShift);
}

TEST_F(FixStoreTest, FindFixByTime) {
  EXPECT_EQ(fixes_->FindFixByTime(0), -2);  // empty store
  fixes_->AddFirstFix(36000, LatAt(0), kLon, 500, 510);
  for (int i = 1; i < 6; ++i) fixes_->AddFix(36000 + 3 * i, LatAt(i), kLon, 500, 510, -1, -1, -1, FLT_MAX);
  struct Case {
    int32_t t;
    int expected;
  } cases[] = {{-1, -1}, {0, 0}, {2, 0}, {3, 1}, {8, 2}, {14, 4}, {15, 5}, {16, -2}};
  for (const Case& c : cases) EXPECT_EQ(fixes_->FindFixByTime(c.t), c.expected) << c.t;
}

TEST_F(FixStoreTest, GearDownSoundsOncePerDescentAndRearmsAbove) {
  bogGearCheck = TRUE;
  fgGearDownHeight = 200;
  links_.terrain = 400;
  links_.altitudeSource = 1;  // GPS altitude in use: agl = gps - 400
  platform::host::ClearPlayedSounds();
  fixes_->AddFirstFix(36000, LatAt(0), kLon, 0, 900);
  const int16_t gps[] = {800, 550, 520, 650, 710, 590, 580};
  for (int i = 0; i < 7; ++i)
    ASSERT_EQ(fixes_->AddFix(36001 + i, LatAt(i + 1), kLon, -999, gps[i], -1, -1, -1, FLT_MAX), 1);
  int played = 0;
  for (const auto& s : platform::host::PlayedSounds())
    if (s.name.find(L"geardown.wav") != std::wstring::npos) ++played;
  EXPECT_EQ(played, 2);
  // Without terrain data nothing happens.
  links_.terrain = kNoElevation;
  platform::host::ClearPlayedSounds();
  fixes_->bGearArmed = 1;
  ASSERT_EQ(fixes_->AddFix(36010, LatAt(10), kLon, -999, 500, -1, -1, -1, FLT_MAX), 1);
  EXPECT_TRUE(platform::host::PlayedSounds().empty());
}

TEST_F(FixStoreTest, ChecklistIsRequestedAtFixTen) {
  bogChecklistAfterLogger = TRUE;
  igChecklistAuto = 3;
  Fly(10);
  EXPECT_EQ(links_.PendingChecklist(), -2);
  ASSERT_EQ(AddStep(10), 1);
  EXPECT_EQ(links_.PendingChecklist(), 3);
}

TEST_F(FixStoreTest, RecordingStartsWithTheSixthFix) {
  Fly(5);
  EXPECT_TRUE(RecText().empty());
  ASSERT_EQ(AddStep(5), 1);
  const auto lines = Lines(RecText());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().substr(0, 4), "AXQZ");
  EXPECT_EQ(lines.back().substr(0, 7), "B100005");
  EXPECT_EQ(users_.clears, 2);  // the first fix and the start of the recording
  links_.replay = true;
  ASSERT_EQ(AddStep(6), 1);
  EXPECT_EQ(Lines(RecText()).size(), lines.size());
}

TEST_F(FixStoreTest, QnhCalibrationOnTheGround) {
  links_.terrain = 500;
  fixes_->AddFirstFix(36000, LatAt(0), kLon, 620, 505);
  for (int i = 1; i <= 4; ++i) fixes_->AddFix(36000 + i, LatAt(0), kLon, 620, 505, -1, -1, -1, FLT_MAX);
  EXPECT_EQ(fixes_->bAltChecked, 0);
  ASSERT_EQ(fixes_->AddFix(36005, LatAt(0), kLon, 620, 505, -1, -1, -1, FLT_MAX), 1);
  EXPECT_EQ(fixes_->bAltChecked, 1);
  EXPECT_NEAR(fixes_->fQnh, AltitudeToPressure(120), 0.01);

  // No reference at all: done, QNH unchanged.
  fixes_->Reset();
  links_.terrain = kNoElevation;
  fixes_->AddFirstFix(36000, LatAt(0), kLon, 620, -999);
  for (int i = 1; i <= 5; ++i) fixes_->AddFix(36000 + i, LatAt(0), kLon, 620, -999, -1, -1, -1, FLT_MAX);
  EXPECT_EQ(fixes_->bAltChecked, 1);
  EXPECT_FLOAT_EQ(fixes_->fQnh, 1013.2f);

  // Moving: not yet.
  fixes_->Reset();
  links_.terrain = 500;
  Fly(8);
  EXPECT_EQ(fixes_->bAltChecked, 0);
}

}  // namespace
