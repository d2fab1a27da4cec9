// The single-value info boxes: one number (or one time) in the big value row, its unit or a
// fixed label in the unit line. They differ in where the value comes from, its internal
// unit, the quantity class whose unit converts it and the format.
#pragma once

#include <cstdint>

#include "thumb.h"

// A box that stores one float: pushed by SetValue or pulled by Refresh, then drawn by
// Update with the kind's Format.
class CThumbFloat : public CThumb {
 public:
  CThumbFloat(HDC screen, const int widths[kThumbSegments], int height, LPCTSTR title);
  void Update() override;
  float Stored() const { return fValue; }

 protected:
  // The value text and the unit line text, and the unit number that the unit cache keeps
  // (a kind with a fixed unit text answers 1: drawn once).
  virtual CString Format(float value) = 0;
  virtual CString UnitLine(int& cache) = 0;
  float fValue = 0;
};

// The kinds fed by SetValue.
class CThumbPushed : public CThumbFloat {
 public:
  using CThumbFloat::CThumbFloat;
  void SetValue(float value) override;
};

#define SORVANE_PUSHED_THUMB(Name)                                  \
  class Name : public CThumbPushed {                                \
   public:                                                          \
    Name(HDC screen, const int widths[kThumbSegments], int height); \
                                                                    \
   protected:                                                       \
    CString Format(float value) override;                           \
    CString UnitLine(int& cache) override;                          \
  }
#define SORVANE_PULLED_THUMB(Name)                                  \
  class Name : public CThumbFloat {                                 \
   public:                                                          \
    Name(HDC screen, const int widths[kThumbSegments], int height); \
    void Refresh() override;                                        \
                                                                    \
   protected:                                                       \
    CString Format(float value) override;                           \
    CString UnitLine(int& cache) override;                          \
  }

SORVANE_PULLED_THUMB(CThumbGS);     // km/h, the fix store's ground speed
SORVANE_PUSHED_THUMB(CThumbTAS);    // km/h from the instrument
SORVANE_PUSHED_THUMB(CThumbQNH);    // hPa from the instrument
SORVANE_PULLED_THUMB(CThumbTrack);  // radians, the fix store's track
SORVANE_PUSHED_THUMB(CThumbTC);     // radians, bearing to the goal
SORVANE_PUSHED_THUMB(CThumbLD);     // glide ratio
SORVANE_PULLED_THUMB(CThumbAlt);    // m, altitude of the source in use
SORVANE_PUSHED_THUMB(CThumbAverager);  // m/s, mean climb
SORVANE_PUSHED_THUMB(CThumbOptiTriangle);  // km, the optimisation rows
SORVANE_PUSHED_THUMB(CThumbOptiOLCjojo);
SORVANE_PUSHED_THUMB(CThumbOptiDMStJojo);
SORVANE_PUSHED_THUMB(CThumbOptiAAT);

// MacCready value (m/s); draws into a hidden box as well.
class CThumbMC : public CThumbPushed {
 public:
  CThumbMC(HDC screen, const int widths[kThumbSegments], int height);
  void Update() override;

 protected:
  CString Format(float value) override;
  CString UnitLine(int& cache) override;
};

// Height above terrain: elevation and clearance from Refresh; "N/A" without terrain.
class CThumbAltRadar : public CThumb {
 public:
  CThumbAltRadar(HDC screen, const int widths[kThumbSegments], int height);
  void Refresh() override;
  void Update() override;
  int16_t Elevation() const { return shElevation; }
  int16_t Clearance() const { return shClearance; }

 private:
  int16_t shElevation = -32768;
  int16_t shClearance = 0;
};

// Time of the last position: HH:MM in the value row, :SS in the unit line.
class CThumbTimeGPS : public CThumb {
 public:
  CThumbTimeGPS(HDC screen, const int widths[kThumbSegments], int height);
  void Refresh() override;
  void Update() override;
  // The instrument's own packet stream is seen: title "PDA".
  void ShowPdaTitle();
};

// Seconds relative to the start gate; negative values highlighted.
class CThumbStartGate : public CThumb {
 public:
  CThumbStartGate(HDC screen, const int widths[kThumbSegments], int height);
  void SetInt(int seconds) override;
  void Update() override;
  // Passed on only until a start is recognised; then the box keeps its last time (going
  // back to values is still honoured, so a box set to "---" before the start recovers).
  void SetState(int state) override;

 private:
  int32_t lSeconds = 0;
};

#undef SORVANE_PUSHED_THUMB
#undef SORVANE_PULLED_THUMB
