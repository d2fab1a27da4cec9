// The task and goal kinds: segment texts, captions and highlighting.
#include "thumb_fixture.h"

namespace {

using TaskBoxes = ThumbFixture;

TEST_F(TaskBoxes, GoalDistanceFormats) {
  struct Case {
    float km;
    int unit;
    LPCTSTR text, caption;
  } cases[] = {{9.94f, 1, L"9.94", L"km"}, {50.0f, 1, L"50.0", L"km"}, {150.0f, 1, L"150", L"km"},
               {100.0f, 2, L"54.0", L"NM"}, {FLT_MAX, 1, L"---", L"km"}};
  for (const Case& c : cases) {
    gUnitChoice[QuantityDistance] = c.unit;
    auto box = Make(ThumbGoal2);
    box->SetField(0, c.km);
    EXPECT_EQ(box->SegmentText(0), Str(c.text)) << c.km;
    EXPECT_EQ(box->LabelText(0), Str(c.caption)) << c.km;
  }
}

TEST_F(TaskBoxes, ArrivalHeightAndTimeToGoal) {
  struct Case {
    float height;
    int reference;
    float time;
    LPCTSTR height_text;
    bool highlighted;
    LPCTSTR time_text, time_caption, height_caption;
  } cases[] = {
      {-12, 1, 3725, L"-12", true, L"1:02", L":05", L"m"},
      {-1500, 1, 36000, L"***", true, L"*:**", L":**", L"m"},
      {9000, 1, -1, L"***", false, L"--:--", L"MC?", L"m"},
      {345.4f, 0, 59, L"345", false, L"0:00", L":59", L"m (MSL!)"},
      {-FLT_MAX, 1, -1, L"***", true, L"--:--", L"MC?", L"m"},
  };
  for (const Case& c : cases) {
    auto box = Make(ThumbGoal);
    box->SetField(0, c.height);
    box->SetField(1, float(c.reference));
    box->SetField(2, c.time);
    EXPECT_EQ(box->SegmentText(0), Str(c.height_text)) << c.height;
    EXPECT_EQ(box->SegmentHighlighted(0), c.highlighted) << c.height;
    EXPECT_EQ(box->SegmentText(1), Str(c.time_text)) << c.time;
    EXPECT_EQ(box->LabelText(1), Str(c.time_caption)) << c.time;
    EXPECT_EQ(box->LabelText(0), Str(c.height_caption)) << c.reference;
  }
}

TEST_F(TaskBoxes, GoalRedrawsOnlyTheTimeCaptionWhenOnlyTheTimeChanged) {
  auto box = Make(ThumbGoal);
  box->SetField(0, 100);
  box->SetField(1, 1);
  box->SetField(2, 3725);
  box->DrawSegmentText(L"stale", 0);
  box->SetField(2, 3726);
  EXPECT_EQ(box->LabelText(1), Str(L":06"));
  EXPECT_EQ(box->LabelText(0), Str(L"stale"));  // the height caption is left alone
}

TEST_F(TaskBoxes, PlanTaskTitleSegmentsAndCaptions) {
  auto box = Make<CThumbPlanTask>(ThumbPlanTask);
  const float fields[5] = {312.4f, 9.94f, 1, 50, 150};
  for (int i = 0; i < 5; ++i) box->SetField(i, fields[i]);
  EXPECT_EQ(box->Title(), Str(L"Task [km]"));
  const LPCTSTR texts[4] = {L" 312", L" 9.94", L" 50.0", L" 150"};
  const LPCTSTR labels[4] = {L"Total", L"Drei.", L"Jojo", L"OLC"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box->SegmentText(i), Str(texts[i])) << i;
    EXPECT_EQ(box->LabelText(i), Str(labels[i])) << i;
  }
  EXPECT_TRUE(box->TriangleGreen());
  sources.task = L"ABCDEFGHIJKLMNOPQRST";
  gUnitChoice[QuantityDistance] = 2;
  box->Update();
  EXPECT_EQ(box->Title(), Str(L"ABCDEFGHIJKLMNO [NM]"));
}

TEST_F(TaskBoxes, NextPointTurnArrowsDistanceAndBearing) {
  struct Case {
    float turnDegrees;
    LPCTSTR arrows;
  } cases[] = {{-45, L"<<"}, {-10, L"<10"}, {10, L"10>"}, {0.5f, L"000"}, {120, L">>>"}};
  for (const Case& c : cases) {
    auto box = Make(ThumbNextWP);
    box->SetField(0, c.turnDegrees * 3.141592654f / 180);
    box->SetField(1, 12.34f);
    box->SetField(2, 3.141592654f);
    EXPECT_EQ(box->SegmentText(0), Str(c.arrows)) << c.turnDegrees;
    EXPECT_EQ(box->SegmentText(1), Str(L"12.3"));
    EXPECT_EQ(box->SegmentText(2), Str(L"180"));
    EXPECT_EQ(box->LabelText(1), Str(L"km"));
  }
}

TEST_F(TaskBoxes, IndicesOutsideTheSetAreIgnored) {
  auto box = Make(ThumbGoal2);
  box->SetField(0, 25);
  box->SetField(3, 1);
  EXPECT_EQ(box->SegmentText(0), Str(L"25.0"));
}

}  // namespace
