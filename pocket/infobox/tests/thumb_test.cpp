// One info box: its bitmap, its state rules and the value formatting of the pushed kinds.
#include <gtest/gtest.h>

#include <cmath>

#include "gdi/gdi_api.h"
#include "pocket/core/settings_vars.h"
#include "pocket/infobox/thumb_kinds.h"
#include "pocket/infobox/thumb_type.h"

namespace {

struct ThumbTest : ::testing::Test {
  void SetUp() override { ResetSettingsDefaults(); }
};

TEST_F(ThumbTest, BoxBitmapHasTheBackgroundTitleBandAndFrame) {
  CThumb* box = CreateThumb(ThumbGoal, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Width(), 88);  // 44 + 44
  EXPECT_EQ(box->Height(), 50);
  HDC dc = box->MemoryDC().m_hDC;
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));        // frame
  EXPECT_EQ(GetPixel(dc, 2, 2), kThumbTitleBand);     // title band
  EXPECT_EQ(GetPixel(dc, 2, 47), kThumbBackground);   // below the unit line's text
  delete box;
}

TEST_F(ThumbTest, StateRules) {
  CThumb* box = CreateThumb(ThumbQNH, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetState(), -1);

  box->SetValue(1013.4f);
  EXPECT_EQ(box->GetState(), -1);
  EXPECT_EQ(CString(box->ValueText()), CString(L"1013"));

  // A state text replaces the value; a value pushed meanwhile waits.
  box->SetState(ThumbStateNotConnected);
  EXPECT_EQ(box->GetState(), 0);
  box->SetValue(1020.0f);
  EXPECT_EQ(box->GetState(), 0);

  // Unknown codes and the same state change nothing; -999 redraws in place.
  box->SetState(7);
  EXPECT_EQ(box->GetState(), 0);
  box->SetState(ThumbStateRedraw);
  EXPECT_EQ(box->GetState(), 0);
  box->SetState(ThumbStateOff);
  EXPECT_EQ(box->GetState(), 5);

  // -2 forgets the cache: the next value is drawn, even if equal to the last one.
  box->SetState(ThumbStateInvalidate);
  EXPECT_EQ(box->GetState(), -2);
  EXPECT_TRUE(box->ValueText().IsEmpty());
  box->SetValue(1020.0f);
  EXPECT_EQ(box->GetState(), -1);
  EXPECT_EQ(CString(box->ValueText()), CString(L"1020"));
  delete box;
}

TEST_F(ThumbTest, StateTexts) {
  const LPCTSTR expected[] = {L"n.Conn.", L"n.Recv.", L"---", L"N/A", L"Wait...", L"OFF"};
  for (int s = 0; s <= 5; ++s) EXPECT_EQ(CString(ThumbStateText(s)), CString(expected[s]));
  EXPECT_EQ(CString(ThumbStateText(-1)), CString(L""));
}

TEST_F(ThumbTest, PushedValuesAreFormattedInTheChosenUnits) {
  struct Case {
    int type;
    float value;
    LPCTSTR text;
    LPCTSTR unit;
  } cases[] = {
      {ThumbQNH, 1013.25f, L"1013", L"hPa"},
      {ThumbTAS, 123.4f, L"123", L"km/h"},
      {ThumbMC, 1.5f, L"1.5", L"m/s"},
      {ThumbAverager, -0.8f, L"-0.8", L"m/s"},
      {ThumbLD, 42.3f, L"42", L""},
      {ThumbTC, float(M_PI / 2), L"090", L"\x00b0"},
      {ThumbTC, float(-M_PI / 2), L"270", L"\x00b0"},
      {ThumbOptiTriangle, 312.46f, L"312.5", L"km"},
      {ThumbGS, 10.0f, L"?????", L""},  // a kind that takes no pushed value
  };
  for (const Case& c : cases) {
    CThumb* box = CreateThumb(c.type, nullptr);
    box->SetValue(c.value);
    EXPECT_EQ(CString(box->ValueText()), CString(c.text)) << c.type;
    EXPECT_EQ(CString(box->UnitText()), CString(c.unit)) << c.type;
    delete box;
  }
  gUnitChoice[4] = 7;  // knots
  CThumb* tas = CreateThumb(ThumbTAS, nullptr);
  tas->SetValue(100.0f);
  EXPECT_EQ(CString(tas->ValueText()), CString(L"54"));
  delete tas;
}

TEST_F(ThumbTest, FieldBoxesRedrawOnTheirLastField) {
  CThumb* next = CreateThumb(ThumbNextWP, nullptr);
  next->SetField(0, 0.1f);
  next->SetField(1, 12.34f);
  EXPECT_TRUE(next->ValueText().IsEmpty());  // stored only
  next->SetField(2, float(M_PI));
  EXPECT_EQ(CString(next->ValueText()), CString(L"12.3"));
  EXPECT_EQ(CString(next->UnitText()), CString(L"km 180\x00b0"));
  delete next;

  CThumb* goal2 = CreateThumb(ThumbGoal2, nullptr);
  goal2->SetField(0, 25.0f);
  EXPECT_EQ(CString(goal2->ValueText()), CString(L"25.0"));
  goal2->SetField(3, 1.0f);  // no such field
  EXPECT_EQ(CString(goal2->ValueText()), CString(L"?????"));
  delete goal2;

  CThumb* start = CreateThumb(ThumbStartGate, nullptr);
  start->SetInt(-75);
  EXPECT_EQ(CString(start->ValueText()), CString(L"-1:15"));
  delete start;
}

TEST_F(ThumbTest, EveryKindHasItsWidths) {
  const int widths[30] = {42, 42, 54, 42, 42, 45, 45, 42, 50, 168, 42, 50, 50, 78, 88,
                          50, 232, 50, 45, 88, 120, 50, 88, 232, 44, 70, 100, 45, 100, 100};
  for (int t = 0; t < kThumbTypeCount; ++t) {
    CThumb* box = CreateThumb(t, nullptr);
    ASSERT_NE(box, nullptr) << t;
    EXPECT_EQ(box->Width(), widths[t]) << t;
    delete box;
  }
  EXPECT_EQ(CreateThumb(30, nullptr), nullptr);
}

}  // namespace
