// The thirty info-box kinds, thin subclasses of CThumb. Each constructor takes the screen
// DC, its four segment widths and the height (50) and gives the box its title. Kinds fed by
// SetValue/SetInt format their value here; kinds fed by SetField store their fields and
// redraw when the last field arrives; the kinds whose own data sources are not connected yet
// keep the base behaviour ("?????" for a pushed value).
#pragma once

#include "thumb.h"

// A box that shows one pushed float, formatted by the kind.
class CThumbSingleValue : public CThumb {
 public:
  using CThumb::CThumb;
  void SetValue(float value) override;
  void Update() override;

 protected:
  // Turns the stored value into the value and unit texts in the current units.
  virtual void Format(float value, CString& text, CString& unit) const = 0;
  float fValue = 0;
  bool bHasValue = false;
};

// A box of several pushed fields; storing the last one redraws it.
class CThumbFieldSet : public CThumb {
 public:
  static constexpr int kMaxFields = 5;
  CThumbFieldSet(HDC screen, const int widths[kThumbSegments], int height, LPCTSTR title, int fieldCount);
  void SetField(int field, float value) override;
  void Update() override;
  float Field(int i) const { return afField[i]; }

 protected:
  virtual void Format(CString& text, CString& unit) const = 0;
  float afField[kMaxFields] = {};
  int iFieldCount;
  bool bHasFields = false;
};

#define SORVANE_PLAIN_THUMB(Name)                                               \
  class Name : public CThumb {                                                  \
   public:                                                                      \
    Name(HDC screen, const int widths[kThumbSegments], int height);             \
  }
#define SORVANE_VALUE_THUMB(Name)                                               \
  class Name : public CThumbSingleValue {                                       \
   public:                                                                      \
    Name(HDC screen, const int widths[kThumbSegments], int height);             \
                                                                                \
   protected:                                                                   \
    void Format(float value, CString& text, CString& unit) const override;      \
  }
#define SORVANE_FIELD_THUMB(Name)                                               \
  class Name : public CThumbFieldSet {                                          \
   public:                                                                      \
    Name(HDC screen, const int widths[kThumbSegments], int height);             \
                                                                                \
   protected:                                                                   \
    void Format(CString& text, CString& unit) const override;                   \
  }

SORVANE_PLAIN_THUMB(CThumbGS);
SORVANE_VALUE_THUMB(CThumbTAS);           // km/h, shown in the speed unit
SORVANE_VALUE_THUMB(CThumbQNH);           // hPa
SORVANE_PLAIN_THUMB(CThumbTrack);
SORVANE_VALUE_THUMB(CThumbTC);            // radians, shown in whole degrees
SORVANE_VALUE_THUMB(CThumbOptiTriangle);  // km, shown in the distance unit
SORVANE_VALUE_THUMB(CThumbOptiOLCjojo);   // km
SORVANE_VALUE_THUMB(CThumbLD);            // glide ratio
// Title "GPS" or "barom." by the altitude source; "---" until one is known.
SORVANE_PLAIN_THUMB(CThumbAlt);
// Fields: 0 total, 1 triangle, 2 FAI flag (0.0 or 1.0), 3 long task, 4 turn distance (km).
class CThumbPlanTask : public CThumbFieldSet {
 public:
  CThumbPlanTask(HDC screen, const int widths[kThumbSegments], int height);
  // Set by entering task editing; leaving it does not clear it.
  BOOL boEditMode = FALSE;

 protected:
  void Format(CString& text, CString& unit) const override;
};
SORVANE_VALUE_THUMB(CThumbAverager);  // m/s, shown in the climb unit
// The time of day of the newest position record: "hh:mm" large, ":ss" in the unit line.
class CThumbTimeGPS : public CThumb {
 public:
  CThumbTimeGPS(HDC screen, const int widths[kThumbSegments], int height);
  // Redraws with the position record's time while the box is shown; its state text while
  // that time is -1.
  int Refresh() override;
  // The time source is the instrument's own clock: title "PDA".
  void ShowPdaTitle();
  // Where Refresh takes the time of day from (seconds, -1 none); the position input sets it.
  static int (*pfTimeOfDay)();
};
// Fields: 0 wind speed (km/h), 1 direction (radians), 2 mode (0 measured, 1 manual).
SORVANE_FIELD_THUMB(CThumbWindGraphic);
SORVANE_FIELD_THUMB(CThumbWindNumeric);
// Fields: 0 altitude margin at the goal (m), 1 finish elevation known, 2 time to finish (s).
SORVANE_FIELD_THUMB(CThumbGoal);
SORVANE_VALUE_THUMB(CThumbMC);  // m/s, shown in the climb unit
SORVANE_PLAIN_THUMB(CThumbNearestAS);
SORVANE_PLAIN_THUMB(CThumbAltRadar);
SORVANE_VALUE_THUMB(CThumbOptiDMStJojo);  // km
SORVANE_PLAIN_THUMB(CThumbAltBaro);
// Fields: 0 turn angle (radians), 1 distance (km), 2 bearing (radians).
SORVANE_FIELD_THUMB(CThumbNextWP);
// SetInt: the start-gate time in seconds, negative values as such.
class CThumbStartGate : public CThumb {
 public:
  CThumbStartGate(HDC screen, const int widths[kThumbSegments], int height);
  void SetInt(int value) override;
};
SORVANE_PLAIN_THUMB(CThumbAltGPS);
SORVANE_PLAIN_THUMB(CThumbQuennet);
// Field: 0 distance to the finish (km).
SORVANE_FIELD_THUMB(CThumbGoal2);
// Fields: 0 relative vertical distance (m), 1 relative bearing (radians; -1 no target).
SORVANE_FIELD_THUMB(CThumbFlarm);
SORVANE_PLAIN_THUMB(CThumbOptiOLCliga);
SORVANE_VALUE_THUMB(CThumbOptiAAT);  // km
// Fields: 0 radial (radians), 1 distance (km), 2 altitude (m); shown in the box's own units,
// indices into the unit table that the settings keep.
class CThumbVOR : public CThumbFieldSet {
 public:
  CThumbVOR(HDC screen, const int widths[kThumbSegments], int height);
  int iAltUnit;
  int iDistUnit;
  int iSpeedUnit;

 protected:
  void Format(CString& text, CString& unit) const override;
};
// Fields: 0 time to arrival (s), 1 arrival time of day (s), 2 speed made good (km/h).
SORVANE_FIELD_THUMB(CThumbETA);

// Creates the box of one kind with its segment widths from the display's table; nullptr
// for a kind outside 0..29.
CThumb* CreateThumb(int type, HDC screen);

#undef SORVANE_PLAIN_THUMB
#undef SORVANE_VALUE_THUMB
#undef SORVANE_FIELD_THUMB
