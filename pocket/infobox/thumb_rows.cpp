#include "thumb_rows.h"

#include <algorithm>
#include <cfloat>

#include "pocket/core/global_tools.h"
#include "pocket/core/none_markers.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_names.h"
#include "pocket/core/settings_vars.h"
#include "thumb_sources.h"
#include "thumb_texts.h"
#include "thumb_units.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr LPCTSTR kDegreeSign = L"\x00b0";

// The altitude rows' caption cache once drawn.
constexpr int kCaptionsDrawn = 5;

}  // namespace

// --- the shared table ----------------------------------------------------------------------------

CThumbRows::CThumbRows(HDC screen, const int widths[kThumbSegments], int height, LPCTSTR title,
                       const std::vector<CString>& captions)
    : CThumb(screen, widths, height) {
  iTitleMode = ThumbTitleLeft;
  SetTitle(title);
  iRowHeight = (iHeight - 4) / 3;
  for (int i = 0; i < kRows; ++i) aiRowTop[i] = i * iRowHeight + 2;
  int widest = 0;
  UseThumbFont(dcMem, gThumbUnitFont);
  for (const CString& caption : captions) widest = std::max(widest, int(Measure(caption).cx));
  iCaptionWidth = widest + 3;
  iValueRight = iWidth - iCaptionWidth - 2;
  iValueWidth = iValueRight - iTitleBandWidth;
  for (int i = 0; i < kRows; ++i) {
    rcValue[i] = RECT{iTitleBandWidth, aiRowTop[i], iValueRight - 1, aiRowTop[i] + iRowHeight};
    rcCaption[i] = RECT{iValueRight, aiRowTop[i], iWidth - 1, aiRowTop[i] + iRowHeight};
  }
  iCaptionOffset = iRowHeight - int(Measure(L"XXX").cy);
}

void CThumbRows::DrawRow(int row, const CString& text, bool highlight) {
  asRow[row] = text;
  abRowHighlight[row] = highlight;
  if (!Drawable()) return;
  const RECT& cell = rcValue[row];
  Fill(cell, highlight ? kThumbHighlight : kThumbBackground);
  UseThumbFont(dcMem, gThumbRowFont);
  dcMem.SetBkMode(TRANSPARENT);
  const COLORREF previous = dcMem.SetTextColor(highlight ? kWhite : kBlack);
  Text(iValueRight - int(Measure(text).cx) - 3, cell.top, text);
  dcMem.SetTextColor(previous);
}

void CThumbRows::DrawRowLeft(int row, const CString& text) {
  asRow[row] = text;
  abRowHighlight[row] = false;
  if (!Drawable()) return;
  const RECT& cell = rcValue[row];
  Fill(cell, kThumbBackground);
  UseThumbFont(dcMem, gThumbRowFont);
  // A word too long for the cell in the row font ("Automatic" in the narrow wind box) is
  // shown whole in the small font rather than cut.
  if (Measure(text).cx > cell.right - cell.left) UseThumbFont(dcMem, gThumbUnitFont);
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.SetTextColor(kBlack);
  Text(cell.left, cell.top, text);
}

void CThumbRows::DrawCaption(int row, const CString& text) {
  asCaption[row] = text;
  if (!Drawable()) return;
  const RECT& cell = rcCaption[row];
  Fill(cell, kThumbBackground);
  UseThumbFont(dcMem, gThumbUnitFont);
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.SetTextColor(kBlack);
  Text(cell.left + 1, cell.top + iCaptionOffset, text);
}

void CThumbRows::DrawRowLabel(int row, const CString& text) {
  asLabel[row] = text;
  if (!Drawable()) return;
  UseThumbFont(dcMem, gThumbRowFont);
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.SetTextColor(kBlack);
  Text(iTitleBandWidth, rcValue[row].top, text);
}

void CThumbRows::SetStateRows(int state, bool labels) {
  if (state == iState) return;
  if (state != ThumbStateRedraw) iState = state;
  const CString text = iState == ThumbStateNoValue ? L"---" : L"XXX";
  for (int i = 0; i < kRows; ++i) DrawRow(i, text);
  if (labels) {
    DrawRowLabel(1, L"-");
    DrawRowLabel(2, L"=");
  }
  DrawFrame();
}

void CThumbRows::SetStateCleared(int state) {
  Guard guard(Lock());
  if (state == iState) return;
  if (state != ThumbStateRedraw) iState = state;
  const RECT area{iTitleBandWidth, 2, iWidth - 2, iHeight - 2};
  if (Drawable()) Fill(area, kThumbBackground);
  for (int i = 0; i < kRows; ++i) asRow[i] = asCaption[i] = CString();
  if (iState == ThumbStateInvalidate) {
    iState = ThumbStateValue;
    std::fill(aiUnitCache, aiUnitCache + kThumbUnitCaches, -1);
  } else if (iState == ThumbStateOff) {
    asRow[1] = ThumbStateText(ThumbStateOff);
    if (Drawable()) {
      UseThumbFont(dcMem, gThumbValueFont);
      dcMem.SetBkMode(TRANSPARENT);
      dcMem.SetTextColor(kBlack);
      const SIZE size = Measure(asRow[1]);
      Text(area.left + (area.right - area.left - size.cx) / 2, area.top + (area.bottom - area.top - size.cy) / 2,
           asRow[1]);
    }
  } else {
    const CString text = iState == ThumbStateNoValue ? L"---" : L"XXX";
    UseThumbFont(dcMem, gThumbRowFont);
    for (int i = 0; i < kRows; ++i) {
      asRow[i] = text;
      if (!Drawable()) continue;
      dcMem.SetBkMode(TRANSPARENT);
      dcMem.SetTextColor(kBlack);
      const RECT& cell = rcValue[i];
      Text(cell.left + (cell.right - cell.left - int(Measure(text).cx)) / 2, cell.top, text);
    }
  }
  DrawFrame();
}

// --- barometric altitudes --------------------------------------------------------------------------

CThumbAltBaro::CThumbAltBaro(HDC screen, const int widths[kThumbSegments], int height)
    : CThumbRows(screen, widths, height, L"BaroAlt", {UnitName(5), UnitName(6), L"FL"}) {}

void CThumbAltBaro::Refresh() {
  Guard guard(Lock());
  fQnhAltitude = ThumbSources().Altitude(0, false);
  fPressureAltitude = ThumbSources().Altitude(3, false);
  Update();
}

void CThumbAltBaro::Update() {
  Guard guard(Lock());
  if (!BeginUpdate(iState)) return;
  const bool borgelt = igFlightComputer == 130;  // the instrument that sends PBB50
  DrawRow(0, IsNone(fQnhAltitude) ? CString(L"---") : NumberText(L"%.0f", fQnhAltitude));
  if (IsNone(fPressureAltitude)) {
    DrawRow(1, L"---");
    DrawRow(2, L"---");
  } else {
    double feet = fPressureAltitude * UnitFactor(6);
    if (borgelt) feet = RoundDecimals(feet, -2);
    DrawRow(1, NumberText(L"%.0f", feet));
    DrawRow(2, NumberText(borgelt ? L"%.0f" : L"%.2f", feet * 0.01));
  }
  if (aiUnitCache[0] != kCaptionsDrawn) {
    DrawCaption(0, UnitName(5));
    DrawCaption(1, UnitName(6));
    DrawCaption(2, L"FL");
    aiUnitCache[0] = kCaptionsDrawn;
  }
  DrawFrame();
}

void CThumbAltBaro::SetState(int state) {
  Guard guard(Lock());
  SetStateRows(state, true);
}

// --- GPS altitude and terrain ------------------------------------------------------------------------

CThumbAltGPS::CThumbAltGPS(HDC screen, const int widths[kThumbSegments], int height)
    : CThumbRows(screen, widths, height, L"GPSAlt", {UnitName(5), UnitName(6)}) {}

void CThumbAltGPS::Refresh() {
  Guard guard(Lock());
  fGps = ThumbSources().Altitude(5, false);
  const int elevation = ThumbSources().FixElevation();
  fElevation = elevation == kNoElevation ? -FLT_MAX : float(elevation);
  fClearance = IsNone(fGps) || IsNone(fElevation) ? -FLT_MAX : fGps - fElevation;
  Update();
}

void CThumbAltGPS::Update() {
  Guard guard(Lock());
  if (!BeginUpdate(iState)) return;
  const int unit = ThumbUnit(QuantityAltitude);
  const float values[kRows] = {fGps, fElevation, fClearance};
  for (int i = 0; i < kRows; ++i)
    DrawRow(i, IsNone(values[i]) ? CString(L"---") : NumberText(L"%.0f", values[i] * UnitFactor(unit)));
  DrawRowLabel(1, L"-");
  DrawRowLabel(2, L"=");
  if (aiUnitCache[0] != unit) {
    for (int i = 0; i < kRows; ++i) DrawCaption(i, UnitName(unit));
    aiUnitCache[0] = unit;
  }
  DrawFrame();
}

void CThumbAltGPS::SetState(int state) {
  Guard guard(Lock());
  SetStateRows(state, true);
}

// --- wind ---------------------------------------------------------------------------------------------

namespace {

// The horizontal-speed units the unit choice offers, for the caption column's width.
std::vector<CString> SpeedUnitNames() {
  std::vector<CString> names;
  for (int i = 0; i < 4 && gUnitChoiceTable[QuantitySpeed][i] >= 0; ++i)
    names.emplace_back(UnitName(gUnitChoiceTable[QuantitySpeed][i]));
  return names;
}

// A string-table text without its "-- " hyphenation marks.
CString Unhyphenated(CString text) {
  text.Replace(L"-- ", L"");
  return text;
}

}  // namespace

CThumbWindNumeric::CThumbWindNumeric(HDC screen, const int widths[kThumbSegments], int height)
    : CThumbRows(screen, widths, height, L"Wind", SpeedUnitNames()) {
  // The mode text may use row 2's caption cell as well.
  rcValue[2].right += rcCaption[2].right - rcCaption[2].left;
}

void CThumbWindNumeric::SetField(int field, float value) {
  Guard guard(Lock());
  switch (field) {
    case 0: fSpeed = value; break;
    case 1:
      fDirection = value;
      Update();
      break;
    case 2:
      iMode = int32_t(value);
      aiUnitCache[0] = -1;
      Update();
      break;
    default: break;
  }
}

void CThumbWindNumeric::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  const int unit = ThumbUnit(QuantitySpeed);
  if (fSpeed >= 0 && !IsNone(fSpeed)) {
    const double shown = fSpeed * UnitFactor(unit);
    DrawRow(0, NumberText(shown < 9.95 ? L"%.1f" : L"%.0f", shown));
  } else {
    DrawRow(0, L"---");
  }
  DrawRow(1, fDirection >= 0 && !IsNone(fDirection) ? NumberText(L"%.0f", float(Degrees(fDirection))) : CString(L"---"));
  if (aiUnitCache[0] != unit) {
    DrawCaption(0, UnitName(unit));
    DrawCaption(1, kDegreeSign);
    DrawRowLeft(2, iMode == 1 ? Unhyphenated(ThumbText(57567, L"Manual"))
                              : Unhyphenated(ThumbText(57568, L"Auto-- matic")));
    aiUnitCache[0] = unit;
  }
  DrawFrame();
}
