// The observation-zone editor's state and rules apart from its dialog: a copy of the
// working task, a table of the five field values per zone kind in display units, the
// radius checks that keep the values consistent, the step buttons' rules, and the scale
// of the preview.
#pragma once
#include "base/cstring.h"
#include "pocket/dialogs/step_buttons.h"
#include "pocket/flight/task.h"

inline constexpr int kZoneKinds = 6;
inline constexpr int kZoneFields = 5;  // inner, outer, An., from, to
enum ZoneField { kFieldInner = 0, kFieldOuter = 1, kFieldAngle = 2, kFieldFrom = 3, kFieldTo = 4 };

// Enabled controls per kind: bit 0 inner, 1 outer, 2 An., 3 from, 4 to, 5 curved, 6 open.
inline constexpr int kZoneEnableMask[kZoneKinds] = {71, 2, 91, 34, 39, 2};

struct ZoneValues {
  float v[kZoneFields] = {};  // distances in the display unit, angles in whole degrees
  int open = 0;
  int curved = 0;
};

// One field after a step button: the new value (radius checks not yet applied).
float StepZoneField(int field, int step, float value, int taps);
// The radius checks after inner or outer changed (display units), per kind.
void CheckInnerRadius(int kind, ZoneValues& values);
void CheckOuterRadius(int kind, ZoneValues& values);
// Pixels per display unit of the preview for radius R; never divides by zero.
float ZonePreviewScale(float radiusPixels, float inner, float outer);
// "%.1f " below 10 in magnitude, else "%.0f ", then the unit's name.
CString FormatZoneRadius(float value, const CString& unit);

class CZoneEditModel {
 public:
  // The tasks the copy comes from (task 0 is edited) and the display unit's factor.
  CZoneEditModel(CTasks& tasks, double distanceFactor);

  void Open(int point);
  // The points offered: the point count, one fewer for a closed task.
  int OfferedPoints() const;
  // The point list's entry of point i: "#n", and " (*)" when it lies within 10 pixels of
  // the edited point in map projection `projection` (so that the pilot knows which points
  // overlap on the map).
  CString PointEntry(int i, int projection) const;
  void LoadPoint(int point);
  void StoreShown();
  void SelectKind(int kind);
  void SelectPoint(int point);
  void SetOpen(bool on) { m_values[m_kind].open = on; }
  void SetCurved(bool on) { m_values[m_kind].curved = on; }
  // A step button on the selected field; false when no enabled field is selected.
  bool Step(int step, int taps);
  bool SelectField(int field);
  // OK: the copy replaces task 0.
  void Apply();

  int Kind() const { return m_kind; }
  int Point() const { return m_point; }
  int Selected() const { return m_selected; }
  const ZoneValues& Values(int kind) const { return m_values[kind]; }
  ZoneValues& Values(int kind) { return m_values[kind]; }
  const ZoneValues& Shown() const { return m_values[m_kind]; }
  const STask& Copy() const { return m_copy; }
  const CTasks& Tasks() const { return m_tasks; }

 private:
  CTasks& m_tasks;
  double m_factor;
  STask m_copy;
  STaskPoint m_edit{};
  ZoneValues m_values[kZoneKinds];
  int m_point = 0;
  int m_kind = 0;
  int m_selected = -1;
};
