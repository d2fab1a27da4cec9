// What the display needs from the layers above the map: the info boxes (their module sits
// above this one) and the newest fix. Start-up installs the real links with
// SetDisplayLinks (the info-box module's InstallInfoBoxLinks); a use before that is
// reported (link_report.h) and answers "nothing there": no boxes, no fix.
#pragma once

#include "base/wintypes.h"
#include "gdi/cdc.h"

class CThumb;
inline constexpr int kDisplayThumbs = 30;

class CDisplayLinks {
 public:
  virtual ~CDisplayLinks() = default;

  // Creates the thirty boxes, in kind order, for the screen DC; a slot left null is a box
  // that could not be made.
  virtual void CreateThumbs(HDC screen, CThumb* boxes[kDisplayThumbs]) = 0;
  // Deletes the boxes CreateThumbs made and nulls the slots.
  virtual void DeleteThumbs(CThumb* boxes[kDisplayThumbs]) = 0;
  // The default arrangement of the five layouts over these boxes (not laid out).
  virtual void SetDefaultThumbLayout(CThumb* const boxes[kDisplayThumbs]) = 0;
  // Hides or shows every box on the five layouts by the mode of operation; lays them out.
  virtual void ApplyThumbVisibility(int operationMode) = 0;
  // Hides one kind on all five layouts (not laid out).
  virtual void HideThumbAllLayouts(int type) = 0;
  // SetState on the position-dependent boxes, in the display's fixed order.
  virtual void SetThumbsMode(int state) = 0;
  // Update on every box but TC, PlanTask and OptiAAT (after a change of units).
  virtual void RedrawThumbs() = 0;
  // The titles of the goal and next-point boxes from a task (-1 the active one).
  virtual void SetTargetCaptions(int task) = 0;
  // Paints layout `layout` into dc.
  virtual void PaintThumbs(CDC& dc, int layout, BOOL middleShown, int dragged) = 0;

  // Scrolls the middle column of a layout by 25 pixels: direction 1 towards its
  // beginning, 0 towards its end; nothing at either end.
  virtual void ScrollThumbs(int layout, int direction) = 0;

  // The newest fix (radians); false when there is none.
  virtual bool NewestFix(double& lat, double& lon) = 0;
};

// No boxes, no fix. What an accessor hands out when nothing is installed, and the base of
// test fakes.
class CNullDisplayLinks : public CDisplayLinks {
 public:
  void CreateThumbs(HDC, CThumb* boxes[kDisplayThumbs]) override {
    for (int i = 0; i < kDisplayThumbs; ++i) boxes[i] = nullptr;
  }
  void DeleteThumbs(CThumb* boxes[kDisplayThumbs]) override {
    for (int i = 0; i < kDisplayThumbs; ++i) boxes[i] = nullptr;
  }
  void SetDefaultThumbLayout(CThumb* const[kDisplayThumbs]) override {}
  void ApplyThumbVisibility(int) override {}
  void HideThumbAllLayouts(int) override {}
  void SetThumbsMode(int) override {}
  void RedrawThumbs() override {}
  void SetTargetCaptions(int) override {}
  void PaintThumbs(CDC&, int, BOOL, int) override {}
  void ScrollThumbs(int, int) override {}
  bool NewestFix(double&, double&) override { return false; }
};

// The installed links (a reported stand-in when none is installed).
CDisplayLinks& DisplayLinks();
// Installs links; nullptr uninstalls them. The object must outlive its use.
void SetDisplayLinks(CDisplayLinks* links);
