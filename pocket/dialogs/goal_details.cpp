#include "pocket/dialogs/goal_details.h"

#include <algorithm>
#include <cmath>

#include "pocket/core/dialog_helpers.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/position_code.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/wind_store.h"
#include "pocket/infobox/thumb_graphic.h"
#include "pocket/position/fixes.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kValueX = 50;
const wchar_t* const kLabels[] = {L"Goal", L"Gl.path", L"Freq.", L"Runway", L"Length", L"Height",
                                  L"Info", L"ICAO", L"Code", L"Dist.", L"Bear.", L"Coord."};

int UnitOf(int choice) {
  const int u = gUnitChoice[choice];
  return u >= 0 && u < kUnitCount ? u : 5;
}

// The text lines: each advances y by its height and widens the extent to its right end.
class DetailsWriter {
 public:
  // The values stand at x = 50, or right of the widest label when the font makes one wider.
  DetailsWriter(CDC& dc, int y) : m_dc(dc), m_y(y) {
    for (const wchar_t* label : kLabels) m_valueX = std::max<int>(m_valueX, dc.GetTextExtent(label).cx + 1);
  }
  int ValueX() const { return m_valueX; }
  int Y() const { return m_y; }
  int Right() const { return m_right; }
  // Text at x on the current line; its right end.
  int Put(int x, const CString& text) {
    m_dc.TextOut(x, m_y, text);
    const SIZE size = m_dc.GetTextExtent(text);
    m_height = std::max<int>(m_height, size.cy);
    m_right = std::max<int>(m_right, x + size.cx);
    return x + size.cx;
  }
  void NextLine() {
    m_y += m_height;
    m_height = 0;
  }
  // "label" at 0, ": value" at the value column; the right end of the value.
  int Line(const wchar_t* label, const CString& value) {
    Put(0, label);
    const int right = Put(m_valueX, L": " + value);  // values are text, never formats
    NextLine();
    return right;
  }

 private:
  CDC& m_dc;
  int m_y;
  int m_height = 0;
  int m_right = 0;
  int m_valueX = kValueX;
};

CString AltitudeText(float metres) {
  CString text;
  if (metres == kNoElevation)
    text = L"- - -";
  else
    text.Format(L"%d %s", int(metres * gUnitFactor[UnitOf(0)]), gUnitName[UnitOf(0)]);
  return text;
}

// The glide path over the rest of the task and the MacCready and speed it is flown with.
void GlidePathLines(CDC& dc, DetailsWriter& out, const SWaypoint& p) {
  if (pgArrival == nullptr) return;
  pgArrival->Update();
  const float safety = pgPolar != nullptr ? pgPolar->fSafetyAltitude : 0.0f;
  const float above = -(pgArrival->fAltitudeDiff + safety);
  const int unit = UnitOf(1);
  CString text;
  text.Format(L"%.0f %s", std::round(above * gUnitFactor[unit]) + 0.0, gUnitName[unit]);  // + 0.0: no "-0"
  if (!pgArrival->iElevationKnown) text += L" (MSL!)";
  SetStateColors(&dc, p.kind, above);
  out.Line(L"Gl.path", text);
  if (pgPolar != nullptr) {
    const int vertical = UnitOf(3), speed = UnitOf(4);
    const float mc = pgPolar->GetMacCready();
    text.Format(L"  @ %.1f %s", mc * gUnitFactor[vertical], gUnitName[vertical]);
    out.Put(out.ValueX(), text);
    out.NextLine();
    text.Format(L"  @ %.0f %s", pgPolar->afSpeedToFly[pgPolar->MacCreadyIndex(mc)] * gUnitFactor[speed],
                gUnitName[speed]);
    out.Put(out.ValueX(), text);
    out.NextLine();
  }
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkColor(kWhite);
}

// The goal circle with its runway, the wind and the line from which the glider comes in,
// right-aligned below the text; its bottom.
int DrawGoalPicture(CDC& dc, int width, int top, const SWaypoint& p, bool haveFix, double fixLat, double fixLon) {
  float direction = 0, speed = 0;  // calm: the picture hangs below the text's right end
  if (haveFix && pgWind != nullptr)
    pgWind->GetWindAt(direction, speed, p.elevation == kNoElevation ? 0.0f : float(p.elevation));
  const double d = speed > 0 ? direction : 0.0;
  const int x = width - int(std::max(44 * std::sin(d), 24.0)) - 3;
  const int y = top + int(std::max(44 * std::cos(d), 24.0));
  if (p.kind == 0) {
    CPen* oldPen = dc.SelectObject(&gPenBlue7);
    CBrush* oldBrush = dc.SelectObject(&gBrushWhite);
    dc.Ellipse(x - 15, y - 15, x + 15, y + 15);
    if (p.runwayDirection >= 0) {
      const double r = p.runwayDirection;
      dc.MoveTo(x - int(24 * std::sin(r)), y + int(24 * std::cos(r)));
      dc.LineTo(x + int(24 * std::sin(r)), y - int(24 * std::cos(r)));
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  if (speed > 0) DrawWindArrow(dc, x, y, speed, direction, 2, false, nullptr, 1.0f);
  if (haveFix) {
    const double c = GreatCircleCourse(fixLat, fixLon, p.latitude, p.longitude);
    const int ex = x - int(24 * std::sin(c)), ey = y + int(24 * std::cos(c));
    CPen* oldPen = dc.SelectObject(&gPenBlack3);
    CBrush* oldBrush = dc.SelectObject(&gBrushBlack);
    dc.MoveTo(x, y);
    dc.LineTo(ex, ey);
    dc.Ellipse(ex - 2, ey - 2, ex + 2, ey + 2);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  return y + 45;  // the wind arrow reaches about 44 pixels from the centre
}

}  // namespace

SIZE DrawGoalDetails(CDC& dc, int width, int height, const CString& title) {
  const RECT all{0, 0, width, height};
  dc.FillSolidRect(&all, kWhite);
  CFont* oldFont = dc.SelectObject(&gBoldFont16);
  dc.SetBkColor(kWhite);
  dc.SetBkMode(OPAQUE);
  int y = 0, right = 0, bottom = 0;
  if (!title.IsEmpty()) {
    dc.SetTextColor(RGB(255, 0, 0));
    RECT box{3, 3, width - 3, 102};
    RECT measured = box;
    dc.DrawText(title, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    box.bottom = std::min<LONG>(box.bottom, measured.bottom);
    dc.DrawText(title, &box, DT_CENTER | DT_WORDBREAK);
    y = box.bottom + 3;
    right = width - 3;
  }
  dc.SetTextColor(RGB(0, 0, 0));
  DetailsWriter out(dc, y);
  const STask* task = pgTasks != nullptr ? &pgTasks->tasks[pgTasks->iCurrent] : nullptr;
  if (task != nullptr && task->count > 0) {
    int current = task->current;
    if (current < 0) {
      WriteLogLine(L"E: PaintDetails(): wp<0!\r\n");
      current = 0;
    }
    current = std::min<int>(current, task->count - 1);
    const SWaypoint& p = task->points[current].waypoint;
    const bool haveFix = gFixes.iLastFix >= 0;
    const double lat = haveFix ? gFixes.dLat[gFixes.iLastFix] : 0.0, lon = haveFix ? gFixes.dLon[gFixes.iLastFix] : 0.0;
    out.Line(L"Goal", p.name);
    if (haveFix) GlidePathLines(dc, out, p);
    CString text;
    if (p.frequency != 0) {
      text.Format(L"%.3f MHz", 100 + p.frequency / 1000.0);
      out.Line(L"Freq.", text);
    }
    if (p.runwayDirection >= 0) {
      text = FormatRunway(p.runwayDirection, p.runwayCodes);
      text.Replace(L"/", L" / ");
      out.Line(L"Runway", text);
    }
    if (p.runwayLength > 0) {
      text.Format(L"%.0f %s ", p.runwayLength * gUnitFactor[UnitOf(0)], gUnitName[UnitOf(0)]);
      out.Line(L"Length", text + RunwaySurfaceText(p.runwayCodes));
    }
    out.Line(L"Height", AltitudeText(p.elevation));
    if (!p.comment.IsEmpty()) {
      // The remark, one piece per "<br>", the later pieces under the first.
      const int pieceX = out.ValueX() + dc.GetTextExtent(L": ").cx;
      CString rest = p.comment;
      int br = rest.Find(L"<br>");
      out.Line(L"Info", br >= 0 ? rest.Left(br) : rest);
      while (br >= 0) {
        rest = rest.Mid(br + 4);
        br = rest.Find(L"<br>");
        out.Put(pieceX, br >= 0 ? rest.Left(br) : rest);
        out.NextLine();
      }
    }
    if (!p.code.IsEmpty()) out.Line(L"ICAO", p.code);
    if (haveFix) {
      if (IsGoalLandable(-1)) {
        // The pilot's own position relative to the landable goal, for a partner.
        out.Put(0, L"Code");
        const int colon = out.Put(out.ValueX(), L": ");
        dc.SelectObject(&gBoldFont24);
        out.Put(colon, EncodePositionCode(p.latitude, p.longitude, lat, lon));
        dc.SelectObject(&gBoldFont16);
        out.NextLine();
      }
      text.Format(L"%.2f %s", GreatCircleDistance(lat, lon, p.latitude, p.longitude) * gUnitFactor[UnitOf(2)],
                  gUnitName[UnitOf(2)]);
      out.Line(L"Dist.", text);
      text.Format(L"%d \u00b0", int(GreatCircleCourse(lat, lon, p.latitude, p.longitude) * kRadToDeg));
      out.Line(L"Bear.", text);
    }
    const int lonRight = out.Line(L"Coord.", FormatLongitude(p.longitude));
    const CString latitude = FormatLatitude(p.latitude);
    out.Put(lonRight - dc.GetTextExtent(latitude).cx, latitude);
    out.NextLine();
    bottom = DrawGoalPicture(dc, width, out.Y(), p, haveFix, lat, lon);
  }
  dc.SelectObject(oldFont);
  right = std::max(right, out.Right());
  bottom = std::max(bottom, out.Y());
  return SIZE{std::min(right, width - 1), std::min(bottom, height - 1)};
}
