// What the fix store reaches above its own layer: the map projections and terrain, the tile
// pool and its lock, the display and its info boxes, the position record's flags and the
// checklist store. Start-up installs the implementation that forwards to the real objects;
// a use before that is reported (link_report.h) and answers "nothing there".
#pragma once
#include <cstdint>

#include "base/wintypes.h"
#include "pocket/core/none_markers.h"

class CFixes;

// The info boxes the fix store writes to.
enum class FixThumb {
  Alt, AltBaro, AltGps, AltRadar, Gs, Track, LD, Averager, WindNumeric, WindGraphic,
  TC, Goal, Goal2, NextWP, Quennet, VOR, ETA
};

class CFixStoreLinks {
 public:
  virtual ~CFixStoreLinks() = default;

  // Map: pixel position in zoom projection 0..3, the drawing scale of zoom level 0..7
  // (the larger factor of the two map screens) and the terrain under a position.
  virtual void LatLonToPixel(int /*projection*/, double /*lat*/, double /*lon*/, float& x, float& y) = 0;
  virtual double ZoomScale(int /*level*/) = 0;
  virtual int TerrainElevation(float /*lat*/, float /*lon*/) = 0;

  // The tile pool: its lock (outside the optimisation lock), the track layers to redraw
  // after a thinning, and its fix references (marked into shOldIndex, then remapped).
  virtual void LockTiles() = 0;
  virtual void UnlockTiles() = 0;
  virtual void InvalidateTrackLayers() = 0;
  virtual void MarkReferencedFixes(CFixes& /*fixes*/) = 0;
  virtual void RemapFixIndices(const CFixes& /*fixes*/) = 0;

  // Display.
  virtual void ProjectCurrentPosition() = 0;
  virtual void UpdateProfileAxes() = 0;
  virtual bool TaskEditing() = 0;
  // The arrangement mode is on, or the current layout places that box in a top or bottom row.
  virtual bool GoalBoxesPlaced() = 0;
  virtual bool QuennetBoxPlaced() = 0;

  // Info boxes.
  virtual void Refresh(FixThumb /*thumb*/) = 0;
  virtual int GetState(FixThumb /*thumb*/) = 0;
  virtual void SetState(FixThumb /*thumb*/, int /*state*/) = 0;
  virtual void SetValue(FixThumb /*thumb*/, float /*value*/) = 0;
  virtual void SetField(FixThumb /*thumb*/, int /*field*/, float /*value*/) = 0;
  virtual bool IsShown(FixThumb /*thumb*/) = 0;

  // Position input: the record's altitude flags and time of day, the link state
  // (3 = fixes arriving), a replay running, the altitude source setting (0 = barometric).
  virtual bool BaroValid() = 0;
  virtual bool GpsValid() = 0;
  virtual int RecordTimeOfDay() = 0;
  virtual int PortStatus() = 0;
  virtual bool ReplayActive() = 0;
  virtual int AltitudeSource() = 0;

  // Checklist store: -2 = not set; the dialog open flag.
  virtual int PendingChecklist() = 0;
  virtual void SetPendingChecklist(int checklist) = 0;
  virtual int SelectedChecklist() = 0;
  virtual int GearDownChecklist() = 0;
  virtual bool ChecklistOpen() = 0;
};

// Answers "nothing there": no map (every position on pixel 0, 0), scale 1, no terrain, no
// tiles, no boxes, an invalid position record, no checklists. What an accessor hands out
// when nothing is installed, and the base of test fakes.
class CNullFixStoreLinks : public CFixStoreLinks {
 public:
  void LatLonToPixel(int, double, double, float& x, float& y) override { x = y = 0; }
  double ZoomScale(int) override { return 1.0; }
  int TerrainElevation(float, float) override { return kNoElevation; }
  void LockTiles() override {}
  void UnlockTiles() override {}
  void InvalidateTrackLayers() override {}
  void MarkReferencedFixes(CFixes&) override {}
  void RemapFixIndices(const CFixes&) override {}
  void ProjectCurrentPosition() override {}
  void UpdateProfileAxes() override {}
  bool TaskEditing() override { return false; }
  bool GoalBoxesPlaced() override { return false; }
  bool QuennetBoxPlaced() override { return false; }
  void Refresh(FixThumb) override {}
  int GetState(FixThumb) override { return 0; }
  void SetState(FixThumb, int) override {}
  void SetValue(FixThumb, float) override {}
  void SetField(FixThumb, int, float) override {}
  bool IsShown(FixThumb) override { return false; }
  bool BaroValid() override { return false; }
  bool GpsValid() override { return false; }
  int RecordTimeOfDay() override { return 0; }
  int PortStatus() override { return 0; }
  bool ReplayActive() override { return false; }
  int AltitudeSource() override { return 0; }
  int PendingChecklist() override { return -2; }
  void SetPendingChecklist(int) override {}
  int SelectedChecklist() override { return -2; }
  int GearDownChecklist() override { return -2; }
  bool ChecklistOpen() override { return false; }
};

CFixStoreLinks& FixStoreLinks();
// Null uninstalls the links. The object must outlive its use.
void SetFixStoreLinks(CFixStoreLinks* links);
