// The observation-zone editor: step tables per field, radius checks per kind, the kind
// table of one point, and what OK and Esc leave in the working task.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/zone_edit_model.h"

namespace {

TEST(ZoneSteps, RadiusAndAngleSteps) {
  struct Case {
    int field, step;
    float v;
    int taps;
    float expected;
  };
  const Case cases[] = {
      {kFieldOuter, kStepPlusPlus, 23, 0, 30},  {kFieldOuter, kStepPlusPlus, 20, 0, 30},
      {kFieldOuter, kStepPlus, 1.3f, 0, 1.4f},  {kFieldOuter, kStepPlus, 1.25f, 0, 1.3f},
      {kFieldOuter, kStepPlus, 10, 0, 11},      {kFieldOuter, kStepMinus, 10, 0, 9.9f},
      {kFieldOuter, kStepMinus, 10.5f, 0, 9.5f}, {kFieldOuter, kStepPlus, 2.3f, 15, 3},
      {kFieldOuter, kStepPlusPlus, 23, 15, 40}, {kFieldOuter, kStepMinusMinus, 23, 0, 20},
      {kFieldInner, kStepMinus, -10, 0, -11},   {kFieldInner, kStepPlus, -10, 0, -9.9f},
      {kFieldInner, kStepPlus, 10, 0, 11},      {kFieldInner, kStepMinus, 0, 0, -0.1f},
      {kFieldAngle, kStepPlus, 359, 0, 0},      {kFieldAngle, kStepMinus, 0, 0, 359},
      {kFieldFrom, kStepPlusPlus, 85, 0, 90},   {kFieldTo, kStepPlusPlus, 85, 8, 90},
      {kFieldTo, kStepPlusPlus, 95, 8, 120},    {kFieldAngle, kStepPlusPlus, 355, 0, 0},
      {kFieldAngle, kStepMinusMinus, 5, 0, 0},  {kFieldAngle, kStepMinusMinus, 0, 0, 350},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(StepZoneField(c.field, c.step, c.v, c.taps), c.expected, 1e-4)
        << "field " << c.field << " step " << c.step << " v " << c.v << " taps " << c.taps;
}

TEST(ZoneSteps, RadiusChecksPerKind) {
  struct Case {
    int kind;
    bool innerChanged;
    float inner, outer;
    float expectedInner, expectedOuter;
  };
  const Case cases[] = {
      {kZoneSector, true, 2, 5, 0, 5},           // a sector keeps no positive inner radius
      {kZoneSector, true, -3, 5, -3, 5},         // but a negative one (keyhole)
      {kZoneAat, true, 12, 10, 12, 12},          // outer follows a larger inner
      {kZoneCylinder, false, 0, 0.05f, 0, 0.1f}, // outer at least 0.1
      {kZoneAat, false, 8, 5, 5, 5},             // inner follows a smaller outer
      {kZoneLine, false, 3, 7, 7, 7},            // a sym. line stays symmetric
      {kZoneLine, false, 3, 0, 0.1f, 0.1f},
      {kZoneFreeLine, false, 30, 0, 30, 0},      // a free line has no rule
      {kZoneCheckPoint, false, 0, -1, 0, 0.1f},
  };
  for (const Case& c : cases) {
    ZoneValues z;
    z.v[kFieldInner] = c.inner;
    z.v[kFieldOuter] = c.outer;
    if (c.innerChanged)
      CheckInnerRadius(c.kind, z);
    else
      CheckOuterRadius(c.kind, z);
    EXPECT_FLOAT_EQ(z.v[kFieldInner], c.expectedInner) << "kind " << c.kind;
    EXPECT_FLOAT_EQ(z.v[kFieldOuter], c.expectedOuter) << "kind " << c.kind;
  }
}

TEST(ZoneSteps, PreviewScaleNeverDividesByZero) {
  EXPECT_FLOAT_EQ(ZonePreviewScale(50, 0, 10), 5);
  EXPECT_FLOAT_EQ(ZonePreviewScale(50, -20, 10), 2.5f);
  const float s = ZonePreviewScale(50, 0, 0);  // a free line of two zero lengths
  EXPECT_TRUE(std::isfinite(s));
  EXPECT_GT(s, 0);
  EXPECT_EQ(FormatZoneRadius(9.95f, L"km"), CString(L"9.9 km"));  // "%.1f" below 10
  EXPECT_EQ(FormatZoneRadius(-12.4f, L"NM"), CString(L"-12 NM"));
}

struct ZoneModelFixture : ::testing::Test {
  std::unique_ptr<CTasks> tasks = std::make_unique<CTasks>();
  void SetUp() override {
    gUnitChoice[2] = 1;  // km
    STask& t = tasks->tasks[0];
    t.count = 3;
    for (int i = 0; i < 3; ++i) {
      t.points[i].index = int16_t(i);
      t.points[i].waypoint.latitude = 0.9f + 0.01f * i;
      t.points[i].waypoint.longitude = 0.15f + 0.02f * (i % 2);
      SetZoneDefaults(t.points[i], kZoneCylinder, 0, 0);
    }
    SetZoneDefaults(t.points[1], kZoneAat, 0, 0);
    t.points[1].outerRadius = 25;
  }
};

TEST_F(ZoneModelFixture, KindsShowDefaultsOrThePointsOwnValuesAndOnlyTheFinalKindIsStored) {
  CZoneEditModel m(*tasks, 1.0);
  m.Open(1);
  EXPECT_EQ(m.Kind(), kZoneAat);
  EXPECT_FLOAT_EQ(m.Shown().v[kFieldOuter], 25);
  EXPECT_FLOAT_EQ(m.Values(kZoneSector).v[kFieldOuter], 5);
  EXPECT_FLOAT_EQ(m.Values(kZoneSector).v[kFieldAngle], 90);
  EXPECT_FLOAT_EQ(m.Values(kZoneLine).v[kFieldInner], 10);

  m.SelectKind(kZoneSector);
  ASSERT_TRUE(m.SelectField(kFieldOuter));
  m.Step(kStepPlusPlus, 0);  // 5 -> 10
  EXPECT_FALSE(m.SelectField(kFieldFrom));  // not enabled for a sector
  EXPECT_FALSE(m.Step(kStepPlus, 0));
  m.SelectKind(kZoneAat);
  m.SelectKind(kZoneSector);
  EXPECT_FLOAT_EQ(m.Shown().v[kFieldOuter], 10);  // typed values survive kind switches
  m.SelectKind(kZoneCylinder);
  m.Apply();
  const STaskPoint& p = tasks->tasks[0].points[1];
  EXPECT_EQ(p.zoneKind, kZoneCylinder);
  EXPECT_FLOAT_EQ(p.outerRadius, 0.5f);
}

TEST_F(ZoneModelFixture, EscDiscardsAlsoPointsLeftThroughTheSelector) {
  CZoneEditModel m(*tasks, 1.0);
  m.Open(0);
  m.SelectKind(kZoneSector);
  m.SelectPoint(2);  // stores point 0 in the copy only
  EXPECT_EQ(m.Copy().points[0].zoneKind, kZoneSector);
  EXPECT_EQ(tasks->tasks[0].points[0].zoneKind, kZoneCylinder);  // no OK: task 0 untouched
}

TEST_F(ZoneModelFixture, DisplayUnitsConvertBothWays) {
  CZoneEditModel m(*tasks, 0.5399568);  // NM
  m.Open(1);
  EXPECT_NEAR(m.Shown().v[kFieldOuter], 25 * 0.5399568f, 1e-4);
  m.Apply();
  EXPECT_NEAR(tasks->tasks[0].points[1].outerRadius, 25, 1e-4);
}

TEST_F(ZoneModelFixture, AClosedTaskOffersOnePointFewer) {
  tasks->tasks[0].closed = 1;
  CZoneEditModel m(*tasks, 1.0);
  m.Open(2);  // the closing copy of the start is not offered
  EXPECT_EQ(m.OfferedPoints(), 2);
  EXPECT_EQ(m.Point(), 0);
}

}  // namespace
