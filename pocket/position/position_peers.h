// What the sentence parsers reach outside the position input: the fix store's figures,
// the wind and the polar, the info boxes, the map projections and the main window. The
// parsers run on the position thread and call out only through this interface, so they
// can be driven from a test, and so the lower layer never includes the map or the boxes.
// The application installs the implementation that forwards to the real objects.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"

inline constexpr int kFlarmProjections = 4;  // one per map zoom projection

// The info boxes the parsers write to.
enum class PeerThumb { Qnh, Tas, MacCready };

class IPositionPeers {
 public:
  virtual ~IPositionPeers() = default;

  // Fix store.
  virtual int FixCount() = 0;      // fixes held; 0 when empty
  virtual int CurrentTime() = 0;   // s of day of the latest fix
  virtual float GetQnh() = 0;      // hPa
  virtual void SetQnh(float hPa) = 0;
  virtual void SetFlightDate(int day, int month, int year) = 0;
  // The first fix of a flight, while the store is empty.
  virtual void AddFirstFix(int time, double lat, double lon, short baroAltitude, short gpsAltitude) = 0;
  // Every later fix; ground speed and track -1, vario FLT_MAX ask the store to derive them.
  // 0: rejected as an impossible jump; 1: handled.
  virtual int AddFix(int time, double lat, double lon, short baroAltitude, short gpsAltitude, float groundSpeed,
                     float track, float averager, float vario) = 0;
  // Forgets everything derived from the flight so far (optimisations, fix store, track
  // tiles, wind, thermals, task completion); the caller holds the position-source lock.
  virtual void ResetFlightData() = 0;
  // The replay reader disarms the gear-down advice at every (re)start, and re-optimises
  // the five optimisation rows when it goes.
  virtual void DisarmGearWarning() = 0;
  virtual void ReoptimiseAll() = 0;
  // Reachability of the landing fields after a step that produced a fix.
  virtual void UpdateReachable() = 0;

  // Wind and polar.
  virtual void AddWindSample(float speedKmh, float directionRad) = 0;
  virtual void SetPolarFromCoefficients(double a, double b, double c) = 0;
  virtual void SetInstrumentPolarTime(int time) = 0;
  virtual void SetTrueAirspeed(float kmh) = 0;
  virtual void SetMacCready(float ms) = 0;
  virtual int GetBugs() = 0;
  virtual void SetBugs(int percent) = 0;
  virtual float GetReferenceMass() = 0;
  virtual float GetTakeOffMass() = 0;
  virtual void SetTakeOffMass(float kg) = 0;
  virtual void RecalculatePolar() = 0;

  // Info boxes.
  virtual void SetThumbValue(PeerThumb thumb, double value) = 0;
  virtual void SetFlarmThumbField(int field, float value) = 0;
  virtual void RefreshTimeThumb() = 0;
  // The position boxes' state: -2 values, 0 "not connected", 1 "not receiving".
  virtual void SetThumbsMode(int mode) = 0;
  // The time box shows its "PDA" title once the instrument's packet stream is seen.
  virtual void ShowPdaTitle() = 0;
  // The altitude box's caption: "GPS" or "barom.".
  virtual void SetAltitudeTitle(const CString& title) = 0;

  // Map projections: pixel of a position, and the pixels per radian in x and y.
  virtual void LatLonToPixel(int projection, double lat, double lon, double& x, double& y) = 0;
  virtual void PixelsPerRadian(int projection, double& fx, double& fy) = 0;
};

// Does nothing and reports an empty fix store; the stand-in until the application wires
// the real objects, and the base of test fakes.
class CNullPositionPeers : public IPositionPeers {
 public:
  int FixCount() override { return 0; }
  int CurrentTime() override { return 0; }
  float GetQnh() override { return 1013.25f; }
  void SetQnh(float) override {}
  void SetFlightDate(int, int, int) override {}
  void AddFirstFix(int, double, double, short, short) override {}
  int AddFix(int, double, double, short, short, float, float, float, float) override { return 1; }
  void ResetFlightData() override {}
  void DisarmGearWarning() override {}
  void ReoptimiseAll() override {}
  void UpdateReachable() override {}
  void AddWindSample(float, float) override {}
  void SetPolarFromCoefficients(double, double, double) override {}
  void SetInstrumentPolarTime(int) override {}
  void SetTrueAirspeed(float) override {}
  void SetMacCready(float) override {}
  int GetBugs() override { return 0; }
  void SetBugs(int) override {}
  float GetReferenceMass() override { return 0; }
  float GetTakeOffMass() override { return 0; }
  void SetTakeOffMass(float) override {}
  void RecalculatePolar() override {}
  void SetThumbValue(PeerThumb, double) override {}
  void SetFlarmThumbField(int, float) override {}
  void RefreshTimeThumb() override {}
  void SetThumbsMode(int) override {}
  void ShowPdaTitle() override {}
  void SetAltitudeTitle(const CString&) override {}
  void LatLonToPixel(int, double, double, double& x, double& y) override { x = y = 0; }
  void PixelsPerRadian(int, double& fx, double& fy) override { fx = fy = 0; }
};

// The peers start-up installs for the whole position input (the replay reader, the flight
// data reset of the dialogs, threads made without their own); null: nothing there.
extern IPositionPeers* pgPositionPeers;
IPositionPeers& InstalledPositionPeers();
