#include "thumb_task.h"

#include "pocket/core/global_tools.h"
#include "pocket/core/text_format.h"
#include "thumb_sources.h"
#include "thumb_texts.h"
#include "thumb_units.h"

namespace {

constexpr LPCTSTR kDegreeSign = L"\x00b0";
constexpr COLORREF kTriangleGreen = RGB(0, 128, 0);

// Distance of a goal box in the distance unit; a missing one never shows as a number.
CString GoalDistance(float km, LPCTSTR prefix = L"") {
  if (IsNone(km)) return L"---";
  return DistanceText(Single(km * UnitFactor(ThumbUnit(QuantityDistance))), prefix);
}

}  // namespace

// --- planned task ------------------------------------------------------------------------------

CThumbPlanTask::CThumbPlanTask(HDC screen, const int widths[kThumbSegments], int height)
    : CThumb(screen, widths, height) {
  SetTitle(ThumbText(57396, L"Task"));
}

void CThumbPlanTask::SetField(int field, float value) {
  Guard guard(Lock());
  switch (field) {
    case 0: afDistance[0] = value; break;
    case 1: afDistance[1] = value; break;
    case 2: iTriangle = int32_t(value); break;
    case 3: afDistance[2] = value; break;
    case 4:
      afDistance[3] = value;
      Update();
      break;
    default: break;
  }
}

void CThumbPlanTask::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  const int unit = ThumbUnit(QuantityDistance);
  CString title = ThumbSources().TaskName();
  if (title.IsEmpty()) title = ThumbText(57396, L"Task");
  title = title.Left(15) + L" [" + UnitName(unit) + L"]";
  SetTitle(title);
  CString texts[kThumbSegments];
  for (int i = 0; i < kThumbSegments; ++i) texts[i] = GoalDistance(afDistance[i], L" ");
  DrawSegments(texts);
  if (aiUnitCache[0] != unit) {
    const CString labels[kThumbSegments] = {L"Total", L"Drei.", L"Jojo", L"OLC"};
    DrawSegmentLabels(labels);
    aiUnitCache[0] = unit;
  }
}

void CThumbPlanTask::DrawSegments(const CString texts[kThumbSegments]) {
  Guard guard(Lock());
  for (int i = 0; i < kThumbSegments; ++i) {
    asSegment[i] = texts[i];
    abSegmentHighlighted[i] = false;
  }
  if (!Drawable()) return;
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.SetBkColor(kThumbBackground);
  UseThumbFont(dcMem, gThumbValueFont);
  const int rowHeight = Measure(L"XXX").cy;
  const int y = (iTitleBandHeight + iUnitLineTop - rowHeight) / 2 + 1;
  Fill(1, y, iWidth - 2, rowHeight, kThumbBackground);
  int x = 0;
  for (int i = 0; i < kThumbSegments; ++i) {
    dcMem.SetTextColor(i == 1 && iTriangle != 0 ? kTriangleGreen : RGB(0, 0, 0));
    Text(x + (aiWidths[i] - int(Measure(texts[i]).cx)) / 2, y, texts[i]);
    x += aiWidths[i];
  }
  dcMem.SetTextColor(RGB(0, 0, 0));
  DrawFrame();
}

// --- final glide: arrival height and time ------------------------------------------------------

CThumbGoal::CThumbGoal(HDC screen, const int widths[kThumbSegments], int height) : CThumb(screen, widths, height) {
  SetTitle(ThumbText(kTextFinalGlide, L"Final glide"));
}

void CThumbGoal::SetField(int field, float value) {
  Guard guard(Lock());
  switch (field) {
    case 0: fArrival = value; break;
    case 1: iReference = int32_t(value); break;
    case 2:
      // A time outside the int range (or a none marker) is no time.
      lTime = value >= 0 && value < 2.0e9f ? int32_t(value) : -1;
      Update();
      break;
    default: break;
  }
}

void CThumbGoal::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  const int unit = ThumbUnit(QuantityArrival);
  CString texts[kThumbSegments];
  const double h = Single(fArrival * UnitFactor(unit));
  if (IsNone(fArrival) || h < -999)
    texts[0] = L"#***";
  else if (h >= 8000)
    texts[0] = L"***";
  else
    texts[0] = NumberText(h < 0 ? L"#%.0f" : L"%.0f", h);
  CString caption;
  if (lTime < 0) {
    texts[1] = L"--:--";
    caption = L"MC?";
  } else {
    const CString t = FormatSeconds(lTime, FALSE);
    if (t[0] != L'0') {
      texts[1] = L"*:**";
      caption = L":**";
    } else {
      texts[1] = t.Mid(1, 4);
      caption = t.Mid(5, 3);
    }
  }
  DrawSegments(texts);
  if (aiUnitCache[0] != unit || aiUnitCache[1] != iReference) {
    CString labels[kThumbSegments];
    labels[0] = UnitName(unit);
    if (iReference == 0) labels[0] += L" (MSL!)";
    labels[1] = caption;
    DrawSegmentLabels(labels);
    aiUnitCache[0] = unit;
    aiUnitCache[1] = iReference;
    sTimeCaption = caption;
  } else if (caption != sTimeCaption) {
    DrawSegmentText(caption, 1);
    sTimeCaption = caption;
  }
}

// --- distance to the goal ----------------------------------------------------------------------

CThumbGoal2::CThumbGoal2(HDC screen, const int widths[kThumbSegments], int height) : CThumb(screen, widths, height) {
  SetTitle(ThumbText(kTextFinalGlide, L"Final glide"));
}

void CThumbGoal2::SetField(int field, float value) {
  Guard guard(Lock());
  if (field != 0) return;
  fDistance = value;
  Update();
}

void CThumbGoal2::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  const int unit = ThumbUnit(QuantityDistance);
  CString texts[kThumbSegments] = {GoalDistance(fDistance)};
  DrawSegments(texts);
  if (aiUnitCache[0] != unit) {
    CString labels[kThumbSegments] = {UnitName(unit)};
    DrawSegmentLabels(labels);
    aiUnitCache[0] = unit;
  }
}

// --- next point ---------------------------------------------------------------------------------

CThumbNextWP::CThumbNextWP(HDC screen, const int widths[kThumbSegments], int height) : CThumb(screen, widths, height) {
  SetTitle(ThumbText(kTextNextWp, L"Next WP"));
}

void CThumbNextWP::SetField(int field, float value) {
  Guard guard(Lock());
  switch (field) {
    case 0: fTurn = value; break;
    case 1: fDistance = value; break;
    case 2:
      fBearing = value;
      Update();
      break;
    default: break;
  }
}

void CThumbNextWP::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  const int unit = ThumbUnit(QuantityDistance);
  CString texts[kThumbSegments];
  texts[0] = IsNone(fTurn) ? CString(L"---") : FormatGlidePathArrows(fTurn);
  texts[1] = GoalDistance(fDistance);
  texts[2] = IsNone(fBearing) ? CString(L"---") : NumberText(L"%.0f", Degrees(fBearing));
  DrawSegments(texts);
  if (aiUnitCache[0] != unit) {
    CString labels[kThumbSegments] = {kDegreeSign, UnitName(unit), kDegreeSign};
    DrawSegmentLabels(labels);
    aiUnitCache[0] = unit;
  }
}
