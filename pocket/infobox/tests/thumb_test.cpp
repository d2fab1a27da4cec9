// The info-box base: bitmap, title band, state rules, highlighting, visibility and units.
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "gdi/gdi_api.h"
#include "thumb_fixture.h"

namespace {

using ThumbBase = ThumbFixture;

TEST_F(ThumbBase, BoxBitmapHasTheBackgroundTitleBandAndFrame) {
  auto box = Make(ThumbGoal);
  EXPECT_EQ(box->Width(), 88);  // 44 + 44
  EXPECT_EQ(box->Height(), 50);
  HDC dc = box->MemoryDC().m_hDC;
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));       // frame
  EXPECT_EQ(GetPixel(dc, 2, 2), kThumbTitleBand);    // title band
  EXPECT_EQ(GetPixel(dc, 2, 47), kThumbBackground);  // below the unit line's text
}

TEST_F(ThumbBase, VerticalTitleBandStandsAtTheLeftEdge) {
  auto box = Make(ThumbVOR);
  EXPECT_EQ(box->TitleMode(), ThumbTitleLeft);
  HDC dc = box->MemoryDC().m_hDC;
  EXPECT_EQ(GetPixel(dc, 3, 3), kThumbTitleBand);    // above the centred title
  EXPECT_EQ(GetPixel(dc, 3, 46), kThumbTitleBand);   // below it
  EXPECT_EQ(GetPixel(dc, 60, 3), kThumbBackground);  // no band at the top
}

TEST_F(ThumbBase, StateRules) {
  auto box = Make(ThumbQNH);
  EXPECT_EQ(box->GetState(), -1);
  box->SetValue(1013.4f);
  EXPECT_EQ(box->ValueText(), Str(L"1013"));
  EXPECT_EQ(box->UnitText(), Str(L"hPa"));

  struct Case {
    int state;
    LPCTSTR value;
    LPCTSTR unit;
  } cases[] = {{0, L"XXX", L"n.Conn."}, {1, L"XXX", L"n.Recv."}, {2, L"---", L"---"},
               {3, L"XXX", L"N/A"},     {4, L"XXX", L"Wait..."}, {5, L"OFF", L""}};
  for (const Case& c : cases) {
    box->SetState(c.state);
    EXPECT_EQ(box->GetState(), c.state);
    EXPECT_EQ(box->ValueText(), Str(c.value)) << c.state;
    EXPECT_EQ(box->UnitText(), Str(c.unit)) << c.state;
  }
  // A value pushed during a state text is stored, not drawn.
  box->SetValue(1020.0f);
  EXPECT_EQ(box->ValueText(), Str(L"OFF"));
  // -999 keeps the state; the current state again draws nothing.
  box->SetState(ThumbStateRedraw);
  EXPECT_EQ(box->GetState(), 5);
  // -2: back to values; the fixed unit text is drawn again at the next Update.
  box->SetState(ThumbStateInvalidate);
  EXPECT_EQ(box->GetState(), -1);
  box->Update();
  EXPECT_EQ(box->ValueText(), Str(L"1020"));
  EXPECT_EQ(box->UnitText(), Str(L"hPa"));
}

TEST_F(ThumbBase, RedrawInStateThreeDrawsXxxAndNotAvailable) {
  auto box = Make(ThumbTAS);
  box->SetState(3);
  box->DrawValue(L"junk");
  box->SetState(ThumbStateRedraw);
  EXPECT_EQ(box->ValueText(), Str(L"XXX"));
  EXPECT_EQ(box->UnitText(), Str(L"N/A"));
}

TEST_F(ThumbBase, FixedUnitIsDrawnOnceUntilInvalidated) {
  auto box = Make(ThumbQNH);
  box->SetValue(1000);
  box->DrawUnit(L"overwritten");
  box->SetValue(1001);
  EXPECT_EQ(box->UnitText(), Str(L"overwritten"));  // the cache says "hPa" is there
  box->SetState(ThumbStateInvalidate);
  box->SetValue(1002);
  EXPECT_EQ(box->UnitText(), Str(L"hPa"));
}

TEST_F(ThumbBase, HiddenBoxKeepsItsValueForTheNextUpdate) {
  auto box = Make(ThumbTAS);
  box->iShown = 0;
  box->SetValue(120);
  EXPECT_TRUE(box->ValueText().IsEmpty());
  box->iShown = 1;
  box->Update();
  EXPECT_EQ(box->ValueText(), Str(L"120"));
}

TEST_F(ThumbBase, HashMarkHighlightsTheValue) {
  auto box = Make(ThumbTAS);
  box->DrawValue(L"#12");
  EXPECT_EQ(box->ValueText(), Str(L"12"));
  EXPECT_TRUE(box->ValueHighlighted());
  HDC dc = box->MemoryDC().m_hDC;
  bool red = false;
  for (int y = 15; y < 40 && !red; ++y) red = GetPixel(dc, 3, y) == kThumbHighlight;
  EXPECT_TRUE(red);
}

TEST_F(ThumbBase, BaseOperationsShowQuestionMarks) {
  auto gs = Make(ThumbGS);
  gs->SetValue(3);
  EXPECT_EQ(gs->ValueText(), Str(L"???"));
  gs->SetField(0, 3);
  EXPECT_EQ(gs->ValueText(), Str(L"?????"));
  auto tas = Make(ThumbTAS);
  tas->SetInt(3);
  EXPECT_EQ(tas->ValueText(), Str(L"???"));
}

std::string Narrow(const CString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out.push_back(static_cast<char>(text[i]));
  return out;
}

// Width of a text in a font, measured in the box's own memory DC.
LONG TitleWidth(CThumb& box, HFONT font, const CString& text) {
  HDC dc = box.MemoryDC().m_hDC;
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &size);
  SelectObject(dc, old);
  return size.cx;
}

TEST_F(ThumbBase, EveryTitleFitsItsBoxWhole) {
  // A title too wide for the title font falls back to the thin font, which must be narrow
  // enough for the box: the narrow kinds with the longest titles ("OLC Yo-yo" and
  // "DMST Yo-yo" in 45 pixels, "Final glide" in 44) are the ones that need it.
  LOGFONT upward{};
  upward.lfHeight = 12;
  upward.lfWeight = 100;
  upward.lfEscapement = upward.lfOrientation = 900;
  wcscpy(upward.lfFaceName, L"Verdana");
  CFont vertical;
  vertical.CreateFontIndirect(&upward);
  int fallbacks = 0;
  for (int type = 0; type < kThumbTypeCount; ++type) {
    auto box = Make(type);
    const CString& title = box->Title();
    if (box->TitleMode() == ThumbTitleTop) {
      LONG width = TitleWidth(*box, static_cast<HFONT>(gThumbTitleFont.m_hObject), title);
      if ((box->Width() - width) / 2 < 1) {
        ++fallbacks;
        width = TitleWidth(*box, static_cast<HFONT>(gThumbTitleThinFont.m_hObject), title);
      }
      EXPECT_GE((box->Width() - width) / 2, 1) << type << " " << Narrow(title) << " " << width;
    } else if (box->TitleMode() == ThumbTitleLeft) {
      const LONG length = TitleWidth(*box, static_cast<HFONT>(vertical.m_hObject), title);
      EXPECT_LE(length, box->Height() - 2) << type << " " << Narrow(title);
    }
  }
  EXPECT_GE(fallbacks, 3);  // the three long titles above
}

TEST_F(ThumbBase, ThinTitleIsDrawnWholeAndCentred) {
  // "DMST Yo-yo", the widest, drawn in the thin font: its ink starts and ends inside the
  // band with about as much room on both sides.
  auto box = Make(ThumbOptiDMStJojo);
  HDC dc = box->MemoryDC().m_hDC;
  int first = -1, last = -1;
  for (int x = 1; x < box->Width() - 1; ++x)
    for (int y = 1; y < 14; ++y)
      if (GetPixel(dc, x, y) == RGB(255, 255, 255)) {
        if (first < 0) first = x;
        last = x;
      }
  EXPECT_GE(first, 2);
  EXPECT_LE(last, box->Width() - 3);
  EXPECT_LE(std::abs(first - (box->Width() - 1 - last)), 3);
  EXPECT_EQ(box->Title(), Str(L"DMST Yo-yo"));
}

TEST_F(ThumbBase, StateTexts) {
  const LPCTSTR expected[] = {L"n.Conn.", L"n.Recv.", L"---", L"N/A", L"Wait...", L"OFF"};
  for (int s = 0; s <= 5; ++s) EXPECT_EQ(Str(ThumbStateText(s)), Str(expected[s]));
  EXPECT_EQ(Str(ThumbStateText(-1)), Str(L""));
}

TEST_F(ThumbBase, EveryKindHasItsWidths) {
  const int widths[30] = {42, 42, 54, 42, 42, 45, 45, 42, 50, 168, 42, 50, 50, 78, 88,
                          50, 232, 50, 45, 88, 120, 50, 88, 232, 44, 70, 100, 45, 100, 100};
  for (int t = 0; t < kThumbTypeCount; ++t) {
    auto box = Make(t);
    EXPECT_EQ(box->Width(), widths[t]) << t;
    EXPECT_EQ(box->GetState(), -1) << t;
  }
  EXPECT_EQ(CreateThumb(30, nullptr), nullptr);
  EXPECT_EQ(CreateThumb(-1, nullptr), nullptr);
}

}  // namespace

namespace {

std::vector<std::wstring> Lines(const CThumb& box) {
  std::vector<std::wstring> lines;
  for (const CString& line : box.DrawnLines()) lines.push_back(line.Str());
  return lines;
}

// The texts a box shows, as the text twin of a screenshot lists them: a text painted over
// (a state text over a value, a new value over the old) is gone, rows run from the top and
// a row's texts from the left.
TEST_F(ThumbBase, DrawnLinesAreWhatTheBitmapShows) {
  auto box = Make(ThumbQNH);
  const std::wstring title = box->Title().Str();
  box->SetValue(1013.4f);
  EXPECT_EQ(Lines(*box), (std::vector<std::wstring>{title, L"1013", L"hPa"}));
  box->SetValue(998.0f);
  EXPECT_EQ(Lines(*box), (std::vector<std::wstring>{title, L"998", L"hPa"}));
  box->SetState(ThumbStateNotAvailable);
  EXPECT_EQ(Lines(*box), (std::vector<std::wstring>{title, L"XXX", L"N/A"}));
  box->SetState(ThumbStateOff);
  EXPECT_EQ(Lines(*box), (std::vector<std::wstring>{title, L"OFF"}));

  auto goal = Make(ThumbGoal);
  const CString segments[kThumbSegments] = {L"1234", L"#-56", L"", L""};
  const CString labels[kThumbSegments] = {L"m", L"min", L"", L""};
  goal->DrawSegments(segments);
  goal->DrawSegmentLabels(labels);
  EXPECT_EQ(Lines(*goal), (std::vector<std::wstring>{goal->Title().Str(), L"1234 -56", L"m min"}));
}

}  // namespace
