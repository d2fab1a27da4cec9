#include "thumb_airspace.h"

#include <cfloat>

#include "pocket/core/global_tools.h"
#include "pocket/flight/airspace_watch_slot.h"
#include "thumb_sources.h"
#include "thumb_texts.h"
#include "thumb_units.h"

namespace {

constexpr int kLevelInside = 4;  // also: altitude missing
constexpr COLORREF kLevelBackground[5] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(240, 240, 240),
                                          RGB(192, 192, 192)};
constexpr COLORREF kLevelText[5] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)};
constexpr DWORD kBlinkMs = 1500;

// Distance of a ranked slot by row: below the floor of the airspace above, horizontally,
// above the ceiling of the airspace below.
float SlotDistance(const SAirspaceWatch& slot, int row) {
  return row == 0 ? slot.valueB : row == 1 ? slot.horizontalDistance : slot.valueA;
}

}  // namespace

CThumbNearestAS::CThumbNearestAS(HDC screen, const int widths[kThumbSegments], int height)
    : CThumb(screen, widths, height), sViolation(ThumbText(57478, L"!!! Airspace violation !!!")) {
  iTitleMode = ThumbTitleLeft;
  SetTitle(L"Airspace");
  iRowHeight = (iHeight - 4) / 3;
  UseThumbFont(dcMem, gThumbRowFont);
  iValueRight = iTitleBandWidth + int(Measure(L"8888").cx) + 4;
  UseThumbFont(dcMem, gThumbUnitFont);
  iUnitRight = iValueRight + int(Measure(L"XX").cx) + 4;
  iNameWidth = iWidth - iUnitRight - 2;
  for (int i = 0; i < kRows; ++i) {
    const int top = i * iRowHeight + 2 - 1;
    const int rowHeight = i == kRows - 1 ? iHeight - 2 * iRowHeight - 4 : iRowHeight;
    aiRowTop[i] = top;
    afDistance[i] = FLT_MAX;
    rcValue[i] = RECT{iTitleBandWidth, top, iValueRight - 1, top + rowHeight};
    rcUnit[i] = RECT{iValueRight, top, iUnitRight - 1, top + rowHeight};
    rcName[i] = RECT{iUnitRight, top, iWidth - 2, top + rowHeight};
    rcClear[i] = RECT{iTitleBandWidth, top, iWidth - 1, iHeight - 2};
  }
}

void CThumbNearestAS::Refresh() {
  Guard guard(Lock());
  CThumbSources& sources = ThumbSources();
  const int altUnit = ThumbUnit(QuantityAltitude), distUnit = ThumbUnit(QuantityDistance);
  for (int i = 0; i < kRows; ++i) {
    const SAirspaceWatch* slot = sources.RankedSlot(i);
    aiAirspace[i] = slot ? slot->airspace : -1;
    const float d = slot ? SlotDistance(*slot, i) : FLT_MAX;
    afDistance[i] = IsNone(d) ? FLT_MAX : float(d * UnitFactor(i == 1 ? distUnit : altUnit));
  }
  Update();
}

void CThumbNearestAS::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  CThumbSources& sources = ThumbSources();
  const bool altitude = sources.AirspaceAltitudeValid();
  const SAirspaceWatch* nearest = sources.RankedSlot(1);
  const bool violated = nearest && nearest->airspace >= 0 && (nearest->flags & kWatchViolation);
  const bool insideNearest = nearest && nearest->airspace >= 0 && (nearest->flags & kWatchInside);
  const int altUnit = ThumbUnit(QuantityAltitude), distUnit = ThumbUnit(QuantityDistance);
  if (Drawable()) dcMem.SetBkMode(TRANSPARENT);
  byLowest = 3;
  for (int i = 0; i < kRows; ++i) {
    // a. The row's warning level.
    uint8_t level = 3;
    if (!altitude) {
      level = kLevelInside;
      byLowest = kLevelInside;
    } else if (aiAirspace[i] >= 0) {
      if (violated) {
        level = 0;
      } else {
        for (int j = 0; j < 3; ++j)
          if (sources.AlarmSlot(j, i) != nullptr) {
            level = uint8_t(j);
            break;
          }
      }
      if (level < byLowest) byLowest = level;
    }
    abyLevel[i] = level;
    // b. An empty row is blank down to the bottom.
    if (aiAirspace[i] < 0 || afDistance[i] == FLT_MAX) {
      asRow[i] = asUnit[i] = CString();
      acrRow[i] = kThumbBackground;
      if (Drawable()) Fill(rcClear[i], kThumbBackground);
      continue;
    }
    // c. The distance text.
    CString text;
    if (i == 1)
      text = afDistance[i] < 99.5f ? NumberText(afDistance[i] < 9.95f ? L"%.2f" : L"%.1f", afDistance[i]) : CString(L"***");
    else if (altitude)
      text = afDistance[i] > 9999 ? CString(L"***") : NumberText(L"%.0f", afDistance[i]);
    // d. Colours: inside the nearest airspace's outline its horizontal distance means nothing.
    const int colours = i == 1 && insideNearest ? kLevelInside : level;
    acrRow[i] = kLevelBackground[colours];
    asRow[i] = text;
    // f. The unit names follow the unit settings.
    if (i == 1 && aiUnitCache[1] != distUnit) asUnitName[1] = UnitName(distUnit);
    if (i != 1 && aiUnitCache[0] != altUnit) asUnitName[i] = UnitName(altUnit);
    asUnit[i] = asUnitName[i];
    if (!Drawable()) continue;
    // e. The value cell, then the unit cell, clipped to their cells.
    Fill(rcValue[i], kLevelBackground[colours]);
    dcMem.SetTextColor(kLevelText[colours]);
    UseThumbFont(dcMem, gThumbRowFont);
    ClippedText(iValueRight - int(Measure(text).cx) - 3, aiRowTop[i], rcValue[i], text);
    Fill(rcUnit[i], kLevelBackground[colours]);
    UseThumbFont(dcMem, gThumbUnitFont);
    ClippedText(iValueRight + 1, aiRowTop[i] + 2, rcUnit[i], asUnitName[i]);
  }
  aiUnitCache[0] = altUnit;
  aiUnitCache[1] = distUnit;

  // 4. Name cells in the lowest level's colours.
  const float range = sources.AirspaceRange();
  for (int i = 0; i < kRows; ++i) {
    CString text;
    if (aiAirspace[i] >= 0) {
      const bool blinkName = iBlinkPhase != 0;
      if (i == 1) {
        if (violated || (!insideNearest && afDistance[1] != FLT_MAX && nearest && nearest->horizontalDistance <= range))
          text = blinkName ? sources.AirspaceName(aiAirspace[i]) : sources.AirspaceLimits(aiAirspace[i]);
      } else if (altitude) {
        const SAirspaceWatch* slot = sources.RankedSlot(i);
        if (slot && (slot->flags & kWatchInside))
          text = violated ? sViolation
                          : blinkName ? sources.AirspaceName(aiAirspace[i]) : sources.AirspaceLimits(aiAirspace[i]);
      }
    }
    asName[i] = text;
    if (!Drawable()) continue;
    Fill(rcName[i], kLevelBackground[byLowest]);
    dcMem.SetTextColor(kLevelText[byLowest]);
    UseThumbFont(dcMem, gThumbRowFont);
    ClippedText(iUnitRight + 1, aiRowTop[i], rcName[i], text);
  }

  // 5. Blink.
  const DWORD now = sources.Ticks();
  if (int32_t(now - dwBlinkDeadline) >= 0) {
    iBlinkPhase = !iBlinkPhase;
    dwBlinkDeadline = now + kBlinkMs;
  }
  // 6. The map's warning frame.
  sources.SetMapWarningLevel(aiAirspace[1] >= 0 && insideNearest ? kLevelInside : byLowest);
  DrawFrame();
}
