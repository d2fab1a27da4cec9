#include "pocket/dialogs/zone_edit_model.h"

#include <algorithm>
#include <cmath>

#include "pocket/core/number_helpers.h"

namespace {

constexpr float kPiF = 3.14159265f;
constexpr float kDeg = 180.0f / kPiF;

float Snapped(float value, float step) {
  SnapToNextMultiple(value, step);
  return value;
}

float WrapDegrees(float v) {
  v = std::fmod(v, 360.0f);
  if (v < 0) v += 360.0f;
  if (v >= 360.0f) v -= 360.0f;
  return v;
}

}  // namespace

float StepZoneField(int field, int step, float v, int taps) {
  const bool coarse = step == kStepMinusMinus || step == kStepPlusPlus;
  const bool up = step == kStepPlus || step == kStepPlusPlus;
  if (field == kFieldInner || field == kFieldOuter) {
    if (coarse) return Snapped(up ? v + 1 : v - 1, (up ? 1.0f : -1.0f) * (taps >= 15 ? 20.0f : 10.0f));
    const float fine = taps >= 15 ? 1.0f : 0.1f;
    const bool snaps = field == kFieldInner ? (up ? (v >= -10 && v < 10) : (v > -10 && v <= 10))
                                            : (up ? v < 10 : v <= 10);
    if (!snaps) return up ? v + 1 : v - 1;
    return Snapped(v, up ? fine : -fine);
  }
  float a = up ? v + 1 : v - 1;
  if (coarse) a = Snapped(a, (up ? 1.0f : -1.0f) * (taps >= 8 ? 30.0f : 10.0f));
  return WrapDegrees(a);
}

void CheckInnerRadius(int kind, ZoneValues& z) {
  float& inner = z.v[kFieldInner];
  float& outer = z.v[kFieldOuter];
  if ((kind == kZoneSector || kind == kZoneCylinder) && inner > 0) inner = 0;
  if (kind <= kZoneAat && outer < inner) {
    outer = inner;
    if (outer < 0.1f) outer = 0.1f;  // the outer check; inner is not above it now
  }
}

void CheckOuterRadius(int kind, ZoneValues& z) {
  float& inner = z.v[kFieldInner];
  float& outer = z.v[kFieldOuter];
  switch (kind) {
    case kZoneSector: case kZoneCylinder: case kZoneAat: case kZoneCheckPoint:
      if (outer < 0.1f) outer = 0.1f;
      if (outer < inner) {
        inner = outer;
        if ((kind == kZoneSector || kind == kZoneCylinder) && inner > 0) inner = 0;
      }
      break;
    case kZoneLine:
      if (outer < 0.1f) outer = 0.1f;
      inner = outer;
      break;
    default:
      break;
  }
}

float ZonePreviewScale(float radiusPixels, float inner, float outer) {
  const float extent = std::max(std::fabs(inner), std::fabs(outer));
  // A free line may carry two zero lengths: show it at one unit per radius.
  return extent > 0 ? radiusPixels / extent : radiusPixels;
}

CString FormatZoneRadius(float value, const CString& unit) {
  CString text;
  text.Format(std::fabs(value) < 10 ? L"%.1f %s" : L"%.0f %s", value, (LPCTSTR)unit);
  return text;
}

CZoneEditModel::CZoneEditModel(CTasks& tasks, double distanceFactor) : m_tasks(tasks), m_factor(distanceFactor) {}

void CZoneEditModel::Open(int point) {
  m_copy = m_tasks.tasks[0];
  const int offered = OfferedPoints();
  LoadPoint(point >= 0 && point < offered ? point : 0);
}

int CZoneEditModel::OfferedPoints() const { return m_copy.closed ? m_copy.count - 1 : m_copy.count; }

CString CZoneEditModel::PointEntry(int i, int projection) const {
  CString entry;
  entry.Format(L"#%d", i + 1);
  const int k = std::clamp(projection, 0, kProjectionCount - 1);
  const MapPixel a = m_copy.points[i].waypoint.projected[k], b = m_copy.points[m_point].waypoint.projected[k];
  if (std::hypot(a.x - b.x, a.y - b.y) < 10) entry += L" (*)";
  return entry;
}

void CZoneEditModel::LoadPoint(int p) {
  m_point = p;
  m_edit = m_copy.points[p];
  float from = 0, to = 0;
  m_tasks.GetSectorEdges(from, to, kPiF, p, 0);
  const float f = static_cast<float>(m_factor);
  for (int k = 0; k < kZoneKinds; ++k) {
    STaskPoint defaults = m_edit;
    const STaskPoint& src = k == m_edit.zoneKind ? m_edit : (SetZoneDefaults(defaults, k, from, to), defaults);
    ZoneValues& z = m_values[k];
    z.v[kFieldInner] = src.innerRadius * f;
    z.v[kFieldOuter] = src.outerRadius * f;
    z.v[kFieldAngle] = float(IntRound(src.angle * kDeg));
    z.v[kFieldFrom] = float(IntRound(src.from * kDeg));
    z.v[kFieldTo] = float(IntRound(src.to * kDeg));
    z.open = src.open;
    z.curved = src.curved;
  }
  m_kind = m_edit.zoneKind < kZoneKinds ? m_edit.zoneKind : 0;
  m_selected = -1;
}

void CZoneEditModel::StoreShown() {
  const ZoneValues& z = m_values[m_kind];
  const float f = static_cast<float>(m_factor);
  m_edit.zoneKind = static_cast<uint8_t>(m_kind);
  m_edit.innerRadius = z.v[kFieldInner] / f;
  m_edit.outerRadius = z.v[kFieldOuter] / f;
  m_edit.angle = z.v[kFieldAngle] / kDeg;
  m_edit.from = z.v[kFieldFrom] / kDeg;
  m_edit.to = z.v[kFieldTo] / kDeg;
  m_edit.open = z.open;
  m_edit.curved = z.curved;
  m_copy.points[m_point] = m_edit;
}

void CZoneEditModel::SelectKind(int kind) {
  if (kind < 0 || kind >= kZoneKinds) return;
  m_selected = -1;
  m_kind = kind;
}

void CZoneEditModel::SelectPoint(int point) {
  if (point < 0 || point >= OfferedPoints()) return;
  StoreShown();
  LoadPoint(point);
}

bool CZoneEditModel::SelectField(int field) {
  if (field < 0 || field >= kZoneFields || !(kZoneEnableMask[m_kind] >> field & 1)) {
    m_selected = -1;
    return false;
  }
  m_selected = field;
  return true;
}

bool CZoneEditModel::Step(int step, int taps) {
  if (m_selected < 0) return false;
  ZoneValues& z = m_values[m_kind];
  z.v[m_selected] = StepZoneField(m_selected, step, z.v[m_selected], taps);
  if (m_selected == kFieldInner) CheckInnerRadius(m_kind, z);
  if (m_selected == kFieldOuter) CheckOuterRadius(m_kind, z);
  return true;
}

void CZoneEditModel::Apply() {
  StoreShown();
  m_tasks.tasks[0] = m_copy;
}
