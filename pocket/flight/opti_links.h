// What the optimisation thread, the flight optimisations and the task checker need from
// the layers above them: the FLARM announcement of the position layer, the info boxes they
// publish to, and the main menu's "WP next". The program installs its implementation with
// SetOptiLinks at start-up; a use before that is reported (link_report.h) and does nothing.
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
  virtual void AnnounceFlarmTraffic() = 0;

  // The info box of a ThumbType: its state, a new state, a value, a whole-number value, and
  // a refresh from the box's own data source.
  virtual int BoxState(int /*thumbType*/) = 0;
  virtual void SetBoxState(int /*thumbType*/, int /*state*/) = 0;
  virtual void SetBoxValue(int /*thumbType*/, float /*value*/) = 0;
  virtual void SetBoxInt(int /*thumbType*/, int /*value*/) = 0;
  virtual void RefreshBox(int /*thumbType*/) = 0;

  // The index of the active task's target point; -1 when there is none.
  virtual int TaskTargetPoint() = 0;
  // The main menu's "WP next": the next target point and fresh navigation figures.
  virtual void WpNext() = 0;
};

// No boxes, no task target, nothing to announce. What an accessor hands out when nothing
// is installed, and the base of test fakes.
class CNullOptiLinks : public COptiLinks {
 public:
  void AnnounceFlarmTraffic() override {}
  int BoxState(int) override { return 0; }
  void SetBoxState(int, int) override {}
  void SetBoxValue(int, float) override {}
  void SetBoxInt(int, int) override {}
  void RefreshBox(int) override {}
  int TaskTargetPoint() override { return -1; }
  void WpNext() override {}
};

COptiLinks& OptiLinks();
// Installs links; nullptr uninstalls them. The object must outlive its use.
void SetOptiLinks(COptiLinks* links);
