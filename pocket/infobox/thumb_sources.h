// Where the info boxes that pull their values read them: the fix store, the position
// record, the optimisation rows, the final-glide figures, the airspace warning, the polar
// and the task. The default reads the program's objects (each absent object answers
// "nothing there"); tests and tools install their own.
#pragma once

#include <cstdint>

#include "base/cstring.h"
#include "base/wintypes.h"

struct SAirspaceWatch;

// The Quennet figures the Quennet box shows.
struct SQuennetFigures {
  bool valid = false;
  float requiredGlide = 0;   // glide ratio still needed
  float bestGlide = 0;       // the polar's best glide ratio
  float macCready = 0;       // m/s that achieves it
  float speed = 0;           // km/h that achieves it
  float arrival = 0;         // m
  float turnAngle = 0;       // radians
  float distance = 0;        // km
};

// The OLC league window of the optimisation rows.
struct SLeagueWindow {
  float heightDifference = 0;  // m, last fix minus first fix
  int32_t elapsed = 0;         // s between the first and the last fix
  float distance = 0;          // km
};

class CThumbSources {
 public:
  virtual ~CThumbSources() = default;
  // Latest fix: ground speed (km/h), track (radians), altitude of a kind (0 QNH, 3 pressure,
  // 4 by the altitude source, 5 GPS; -FLT_MAX none), the terrain stored with it (-32768 none).
  virtual float GroundSpeed();
  virtual float Track();
  virtual float Altitude(int kind, bool fallback);
  virtual int FixElevation();
  // Terrain under the centre of the current map screen (the airspace test mode).
  virtual int ScreenCentreElevation();
  // The position record's time of day (s), -1 none.
  virtual int TimeOfDay();
  // The glider's direction kept by the fix history (radians).
  virtual float GliderDirection();
  // The task-completion checker has recognised a start.
  virtual bool StartRecognised();
  // The active task's name.
  virtual CString TaskName();
  // The OLC league row.
  virtual SLeagueWindow LeagueWindow();
  // Polar: the airspeed (km/h) at which the glider sinks at w m/s.
  virtual float SpeedForSink(float w);
  virtual SQuennetFigures Quennet();
  // Airspace warning: whether the altitude is known, the ranked slots of the three rows
  // (0 below the floor of the first airspace above, 1 horizontally nearest, 2 above the
  // ceiling of the first airspace below) and the slot of a warning level for a row, the
  // name and limits texts of an airspace record.
  virtual bool AirspaceAltitudeValid();
  virtual const SAirspaceWatch* RankedSlot(int row);
  virtual const SAirspaceWatch* AlarmSlot(int level, int row);
  virtual CString AirspaceName(int index);
  virtual CString AirspaceLimits(int index);
  virtual float AirspaceRange();  // km, the horizontal scan range
  // The pen level the map draws its warning frame with (0..4).
  virtual void SetMapWarningLevel(int level);
  virtual DWORD Ticks();
};

CThumbSources& ThumbSources();
// Null puts the program's sources back. The object must outlive its use.
void SetThumbSources(CThumbSources* sources);
