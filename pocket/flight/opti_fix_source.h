// What the flight optimisations, the optimisation thread and the task checker read (and the
// few things they write) of the fix store. The fix store (gFixes) lives above the flight
// model and implements this view of itself; start-up installs it with SetOptiFixSource. A
// use before that is reported (link_report.h) and sees an empty store.
//
// Every call is made under gOptiLock (the fix store takes that lock while it thins), so
// indices never change under a caller. Fix indices passed in are 0..LastFix().
#pragma once
#include <cfloat>
#include <cstdint>

#include "base/wintypes.h"

class IOptiFixSource {
 public:
  virtual ~IOptiFixSource() = default;

  // iLastFix: index of the newest stored fix; -1 for an empty store.
  virtual int LastFix() const = 0;

  // The four fix indices that bound the scoring. The optimisations keep iSprintEnd and,
  // after a thinning pass, move all four to the fixes' new indices.
  virtual int SoaringStart() const = 0;       // iSoaringStart
  virtual int SoaringEnd() const = 0;         // iSoaringEnd
  virtual int SprintStart() const = 0;        // iSprintStart
  virtual int SprintEnd() const = 0;          // iSprintEnd
  virtual void SetSoaringStart(int fix) = 0;  // iSoaringStart
  virtual void SetSoaringEnd(int fix) = 0;    // iSoaringEnd
  virtual void SetSprintStart(int fix) = 0;   // iSprintStart
  virtual void SetSprintEnd(int fix) = 0;     // iSprintEnd

  // dLat[fix], dLon[fix]: position in radians.
  virtual double Lat(int fix) const = 0;
  virtual double Lon(int fix) const = 0;
  // dUnitVec[fix]: the 3-D unit vector of the position (three doubles).
  virtual const double* UnitVec(int fix) const = 0;
  // lTime[fix]: seconds since the first fix of the flight.
  virtual int32_t Time(int fix) const = 0;
  // lTimeFirst: time of day (s) of the first fix.
  virtual int32_t TimeFirst() const = 0;
  // fMapX[fix][p], fMapY[fix][p]: the fix's pixel position in map projection p (0..3).
  virtual float MapX(int fix, int projection) const = 0;
  virtual float MapY(int fix, int projection) const = 0;

  // CFixes::GetAltitude(kind, fix, fallback): 0 QNH altitude, 1 pressure altitude as
  // received, 2 GPS altitude as received, ...; -FLT_MAX when there is none.
  virtual float GetAltitude(int kind, int fix, BOOL fallback) const = 0;
  // What the position source in use delivers: pressure altitudes, GPS altitudes. The
  // height rule of the optimisations picks its altitude by these.
  virtual bool DeliversPressureAltitude() const = 0;
  virtual bool DeliversGpsAltitude() const = 0;

  // byTaskMark[fix]: the byte per fix that belongs to the task checker; 0xff = no mark.
  virtual uint8_t TaskMark(int fix) const = 0;
  virtual void SetTaskMark(int fix, uint8_t mark) = 0;

  // shOldIndex[fix] around a thinning pass. Before the pass, users mark each fix they hold
  // with SetOldIndex(fix, fix); after it, OldIndex(n) is the index the fix now at n had
  // before the pass, or -1 when nobody needed it.
  virtual int OldIndex(int fix) const = 0;
  virtual void SetOldIndex(int fix, int oldIndex) = 0;
};

// An empty store: no fixes, the four marks at fix 0 as after a reset of the fix store. The
// marks are kept so that writes read back. What the accessor hands out when nothing is
// installed, and the tests' empty store.
class CNullOptiFixSource : public IOptiFixSource {
 public:
  int LastFix() const override { return -1; }
  int SoaringStart() const override { return iSoaringStart; }
  int SoaringEnd() const override { return iSoaringEnd; }
  int SprintStart() const override { return iSprintStart; }
  int SprintEnd() const override { return iSprintEnd; }
  void SetSoaringStart(int fix) override { iSoaringStart = fix; }
  void SetSoaringEnd(int fix) override { iSoaringEnd = fix; }
  void SetSprintStart(int fix) override { iSprintStart = fix; }
  void SetSprintEnd(int fix) override { iSprintEnd = fix; }
  double Lat(int) const override { return 0.0; }
  double Lon(int) const override { return 0.0; }
  const double* UnitVec(int) const override { return kNorth; }
  int32_t Time(int) const override { return 0; }
  int32_t TimeFirst() const override { return 0; }
  float MapX(int, int) const override { return 0.0f; }
  float MapY(int, int) const override { return 0.0f; }
  float GetAltitude(int, int, BOOL) const override { return -FLT_MAX; }
  bool DeliversPressureAltitude() const override { return false; }
  bool DeliversGpsAltitude() const override { return false; }
  uint8_t TaskMark(int) const override { return 0xff; }
  void SetTaskMark(int, uint8_t) override {}
  int OldIndex(int) const override { return -1; }
  void SetOldIndex(int, int) override {}

 private:
  static constexpr double kNorth[3] = {0.0, 0.0, 1.0};
  int iSoaringStart = 0, iSoaringEnd = 0, iSprintStart = 0, iSprintEnd = 0;
};

// The installed source (a reported empty store until something is installed).
IOptiFixSource& OptiFixSource();
// Installs a source; nullptr uninstalls it. The object must outlive its use.
void SetOptiFixSource(IOptiFixSource* source);
