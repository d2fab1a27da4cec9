// What the fix store reaches above its own layer: the map projections and terrain, the tile
// pool and its lock, the display and its info boxes, the position record's flags and the
// checklist store. The defaults answer "nothing there", so the store runs alone in tests
// and tools; start-up installs the implementation that forwards to the real objects.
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
  virtual void LatLonToPixel(int /*projection*/, double /*lat*/, double /*lon*/, float& x, float& y) {
    x = y = 0;
  }
  virtual double ZoomScale(int /*level*/) { return 1.0; }
  virtual int TerrainElevation(float /*lat*/, float /*lon*/) { return kNoElevation; }

  // The tile pool: its lock (outside the optimisation lock), the track layers to redraw
  // after a thinning, and its fix references (marked into shOldIndex, then remapped).
  virtual void LockTiles() {}
  virtual void UnlockTiles() {}
  virtual void InvalidateTrackLayers() {}
  virtual void MarkReferencedFixes(CFixes& /*fixes*/) {}
  virtual void RemapFixIndices(const CFixes& /*fixes*/) {}

  // Display.
  virtual void ProjectCurrentPosition() {}
  virtual void UpdateProfileAxes() {}
  virtual bool TaskEditing() { return false; }
  // The arrangement mode is on, or the current layout places that box in a top or bottom row.
  virtual bool GoalBoxesPlaced() { return false; }
  virtual bool QuennetBoxPlaced() { return false; }

  // Info boxes.
  virtual void Refresh(FixThumb /*thumb*/) {}
  virtual int GetState(FixThumb /*thumb*/) { return 0; }
  virtual void SetState(FixThumb /*thumb*/, int /*state*/) {}
  virtual void SetValue(FixThumb /*thumb*/, float /*value*/) {}
  virtual void SetField(FixThumb /*thumb*/, int /*field*/, float /*value*/) {}
  virtual bool IsShown(FixThumb /*thumb*/) { return false; }

  // Position input: the record's altitude flags and time of day, the link state
  // (3 = fixes arriving), a replay running, the altitude source setting (0 = barometric).
  virtual bool BaroValid() { return false; }
  virtual bool GpsValid() { return false; }
  virtual int RecordTimeOfDay() { return 0; }
  virtual int PortStatus() { return 0; }
  virtual bool ReplayActive() { return false; }
  virtual int AltitudeSource() { return 0; }

  // Checklist store: -2 = not set; the dialog open flag.
  virtual int PendingChecklist() { return pending_; }
  virtual void SetPendingChecklist(int checklist) { pending_ = checklist; }
  virtual int SelectedChecklist();
  virtual int GearDownChecklist();
  virtual bool ChecklistOpen() { return false; }

 private:
  int pending_ = -2;
};

CFixStoreLinks& FixStoreLinks();
// Null puts the do-nothing links back. The object must outlive its use.
void SetFixStoreLinks(CFixStoreLinks* links);
