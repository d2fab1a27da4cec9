// What the optimisation thread, the flight optimisations and the task checker need from
// the layers above them: the FLARM announcement of the position layer, the info boxes they
// publish to, and the main menu's "WP next". Those layers install their implementation with
// SetOptiLinks at start-up; until then (and in tests) the defaults do nothing.
//
// Every call but AnnounceFlarmTraffic is made under gOptiLock: an implementation must not
// wait for gTilesLock (the fix store takes that lock before gOptiLock).
#pragma once

// Info boxes by ThumbType.
inline constexpr int kThumbOptiTriangle = 5;
inline constexpr int kThumbOptiOLCjojo = 6;
inline constexpr int kThumbOptiDMStJojo = 18;
inline constexpr int kThumbStartGate = 21;
inline constexpr int kThumbOptiOLCliga = 26;
inline constexpr int kThumbOptiAAT = 27;

// Info-box states the publishers set.
inline constexpr int kThumbStateShown = -1;   // drawn with its current value
inline constexpr int kThumbStateRedraw = -2;  // value changed, draw again
inline constexpr int kThumbStateNoValue = 2;  // "---"
inline constexpr int kThumbStateOff = 5;      // "OFF"

class COptiLinks {
 public:
  virtual ~COptiLinks() = default;

  // When the FLARM sentence parser asked for an announcement: clear the request and play
  // the traffic announcement (on the calling thread).
  virtual void AnnounceFlarmTraffic() {}

  // The info box of a ThumbType: its state, a new state, a value, a whole-number value, and
  // a refresh from the box's own data source.
  virtual int BoxState(int /*thumbType*/) { return 0; }
  virtual void SetBoxState(int /*thumbType*/, int /*state*/) {}
  virtual void SetBoxValue(int /*thumbType*/, float /*value*/) {}
  virtual void SetBoxInt(int /*thumbType*/, int /*value*/) {}
  virtual void RefreshBox(int /*thumbType*/) {}

  // The index of the active task's target point; -1 when there is none.
  virtual int TaskTargetPoint() { return -1; }
  // The main menu's "WP next": the next target point and fresh navigation figures.
  virtual void WpNext() {}
};

COptiLinks& OptiLinks();
// Installs links; nullptr restores the defaults. The object must outlive its use.
void SetOptiLinks(COptiLinks* links);
