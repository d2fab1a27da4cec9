// The map-layer choice, the orientation and hot-spot choices and the date fields, without
// their windows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pocket/core/layer_flags.h"
#include "pocket/dialogs/date_fields.h"
#include "pocket/dialogs/layer_choice.h"
#include "pocket/dialogs/map_view_choice.h"

namespace {

// Box states that show `set` as a single level would.
void StatesOf(uint32_t set, int (&states)[kLayerBoxCount]) {
  for (int i = 0; i < kLayerBoxCount; ++i) states[i] = (set & kLayerBoxes[i].bit) ? kBoxChecked : kBoxClear;
}

int IndexOfBit(uint32_t bit) {
  for (int i = 0; i < kLayerBoxCount; ++i)
    if (kLayerBoxes[i].bit == bit) return i;
  return -1;
}

class LayerChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { choice.Load(kDefaultLayerFlags); }
  CLayerChoice choice;
};

TEST_F(LayerChoiceTest, AllZoomsShowsGreyWhereLevelsDifferAndGreyKeepsEachLevel) {
  EXPECT_EQ(choice.Choice(), kChoiceAllZooms);
  EXPECT_EQ(choice.BoxState(kLayerTrack), kBoxChecked);      // every level
  EXPECT_EQ(choice.BoxState(kLayerCrossHairs), kBoxClear);   // none
  EXPECT_EQ(choice.BoxState(kLayerMap), kBoxGrey);           // levels 0..5 only
  EXPECT_EQ(choice.BoxState(kLayerWaypoints), kBoxGrey);     // from level 1
  EXPECT_EQ(choice.RoutePosition(), 0);                      // no level draws a route

  int states[kLayerBoxCount];
  for (int i = 0; i < kLayerBoxCount; ++i) states[i] = choice.BoxState(kLayerBoxes[i].bit);
  states[IndexOfBit(kLayerCrossHairs)] = kBoxChecked;  // the only box touched
  choice.Read(states, -1);
  for (int level = 0; level < 8; ++level) {
    EXPECT_EQ(choice.Set(level), kDefaultLayerFlags[level] | kLayerCrossHairs) << level;
    EXPECT_TRUE(choice.Changed(level));
  }
}

TEST_F(LayerChoiceTest, RouteListFollowsLevelZeroAndShowsNothingWhenLevelsDisagree) {
  int states[kLayerBoxCount];
  choice.ChangeChoice(2, 0);
  StatesOf(choice.Set(2), states);
  choice.Read(states, 3);  // triangle on level 2 only
  EXPECT_EQ(choice.Set(2) & kLayerRouteBits, kLayerRouteTriangle);
  choice.ChangeChoice(kChoiceAllZooms, 0);
  EXPECT_EQ(choice.RoutePosition(), -1);  // level 0 has none, level 2 has one
  // A route chosen for all zooms replaces every level's route.
  for (int i = 0; i < kLayerBoxCount; ++i) states[i] = kBoxGrey;
  choice.Read(states, 4);
  for (int level = 0; level < 8; ++level) EXPECT_EQ(choice.Set(level) & kLayerRouteBits, kLayerRouteDmstYoyo);
  EXPECT_EQ(choice.RoutePosition(), 4);
  // The "other" route bit goes too when a route is set.
  choice.ChangeChoice(5, 0);
  StatesOf(choice.Set(5) | kLayerRouteOther, states);
  choice.Read(states, 1);
  EXPECT_EQ(choice.Set(5) & kLayerRouteBits, kLayerRouteOlcYoyo);
}

TEST_F(LayerChoiceTest, ALevelEditedOnceStaysMarkedAndAnUntouchedOneIsNot) {
  int states[kLayerBoxCount];
  choice.ChangeChoice(2, 0);
  StatesOf(choice.Set(2) & ~kLayerTrack, states);
  choice.Read(states, 0);
  choice.ChangeChoice(5, 0);
  StatesOf(choice.Set(5), states);  // nothing changed on level 5
  choice.Read(states, 0);
  choice.ChangeChoice(2, 0);
  EXPECT_TRUE(choice.Changed(2));
  EXPECT_FALSE(choice.Changed(5));
  EXPECT_EQ(choice.Set(2), kDefaultLayerFlags[2] & ~kLayerTrack);
}

TEST_F(LayerChoiceTest, CurrentEditsTheScreensLevelAndResetBringsTheDefaults) {
  EXPECT_EQ(choice.ChangeChoice(kChoiceCurrent, 3), kChoiceCurrent);  // the list keeps "current"
  EXPECT_EQ(choice.Choice(), 3);
  int states[kLayerBoxCount];
  StatesOf(0, states);
  choice.Read(states, 0);
  EXPECT_EQ(choice.Set(3), 0u);
  EXPECT_EQ(choice.ChangeChoice(kChoiceReset, 3), 0);  // the first zoom entry is shown
  EXPECT_EQ(choice.Choice(), 0);
  for (int level = 0; level < 8; ++level) {
    EXPECT_EQ(choice.Set(level), kDefaultLayerFlags[level]);
    EXPECT_TRUE(choice.Changed(level));
  }
}

TEST_F(LayerChoiceTest, FaiAreaBringsTheTriangleRoute) {
  choice.ChangeChoice(1, 0);
  choice.ChooseTriangleRoute();
  EXPECT_EQ(choice.RoutePosition(), 3);
  EXPECT_TRUE(choice.Changed(1));
  EXPECT_EQ(OptimisationOfRoute(3), 2);  // the triangle optimisation computes it
  EXPECT_EQ(OptimisationOfRoute(0), -1);
  EXPECT_EQ(RoutePositionOf(kLayerRouteOlcLeague | kLayerRouteDmstYoyo), 2);  // the first in list order
}

TEST(MapViewChoice, ZoomFactorListAndOrientationSetting) {
  EXPECT_DOUBLE_EQ(OfferedZoomFactor(0), 0.0625);
  EXPECT_DOUBLE_EQ(OfferedZoomFactor(4), 1.0);
  EXPECT_DOUBLE_EQ(OfferedZoomFactor(8), 16.0);
  EXPECT_EQ(OfferedZoomPosition(0.25), 2);
  EXPECT_EQ(OfferedZoomPosition(0.2505), 2);
  EXPECT_EQ(OfferedZoomPosition(3.0), 4);  // not offered: 100 %
  EXPECT_EQ(OrientationSetting(4, true), 12);
  EXPECT_EQ(OrientationSetting(2, false), 2);
}

TEST(MapViewChoice, HotspotChoiceGivesBackTheNormalMapAndAssignsTheRegionsMap) {
  struct Case {
    int oldLevel, newLevel, region;
    std::vector<std::pair<std::wstring, int>> files;
  };
  const Case cases[] = {
      {-1, 3, 8, {{L"pSorvaneALL.map", 3}}},                           // centre button, "3-7"
      {2, -1, 0, {{L"pSorvane2.map", 2}}},                              // "none"
      {1, 0, 3, {{L"pSorvane1.map", 1}, {L"pSorvaneSE.map", 0}}},
      {-1, 2, 7, {{L"pSorvaneNW.map", 2}}},
      {-1, -1, 4, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::wstring, int>> files;
    for (const ZoomMapFile& f : HotspotMapFiles(c.oldLevel, c.newLevel, c.region))
      files.emplace_back(f.name.Str(), f.level);
    EXPECT_EQ(files, c.files) << c.oldLevel << " -> " << c.newLevel;
  }
}

TEST(DateFields, StepsWrapOrHoldAtTheLimits) {
  struct Case {
    int field;
    float value, step, result;
  };
  const Case cases[] = {
      {kFieldDay, 31, 1, 1},       {kFieldDay, 1, -1, 31},      {kFieldMonth, 12, 1, 1},
      {kFieldMinute, 57, 5, 0},    {kFieldMinute, 3, -5, 0},    {kFieldMinute, 0, -5, 59},
      {kFieldYear, 2050, 5, 2050}, {kFieldYear, 2005, -5, 2005}, {kFieldYear, 2026, 5, 2030},
      {kFieldHour, 23, 1, 0},      {kFieldHour, 7, 5, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepDateField(c.field, c.value, c.step), c.result) << c.field << " " << c.value << " " << c.step;
}

TEST(DateFields, ADayTheMonthLacksBecomesItsLastDay) {
  struct Case {
    float day, month, year;
    WORD setDay;
  };
  const Case cases[] = {{31, 2, 2027, 28}, {31, 2, 2028, 29}, {31, 4, 2026, 30}, {31, 12, 2026, 31}, {15, 2, 2100, 15}};
  for (const Case& c : cases) {
    const float values[kDateFieldCount] = {c.day, c.month, c.year, 13, 45};
    const SYSTEMTIME t = DateFromFields(values);
    EXPECT_EQ(t.wDay, c.setDay) << c.day << "." << c.month << "." << c.year;
    EXPECT_EQ(t.wMonth, static_cast<WORD>(c.month));
    EXPECT_EQ(t.wHour, 13);
    EXPECT_EQ(t.wMinute, 45);
    EXPECT_EQ(t.wSecond, 0);
  }
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

}  // namespace
