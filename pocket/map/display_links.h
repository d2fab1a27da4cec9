// What the display needs from the layers above the map: the info boxes (their module sits
// above this one) and the newest fix. Start-up installs the real links with
// SetDisplayLinks (the info-box module's InstallInfoBoxLinks); until then, and in tools and
// tests, the defaults answer "nothing there": no boxes, no fix.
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
  virtual void CreateThumbs(HDC screen, CThumb* boxes[kDisplayThumbs]);
  // Deletes the boxes CreateThumbs made and nulls the slots.
  virtual void DeleteThumbs(CThumb* boxes[kDisplayThumbs]);
  // The default arrangement of the five layouts over these boxes (not laid out).
  virtual void SetDefaultThumbLayout(CThumb* const boxes[kDisplayThumbs]);
  // Hides or shows every box on the five layouts by the mode of operation; lays them out.
  virtual void ApplyThumbVisibility(int operationMode);
  // Hides one kind on all five layouts (not laid out).
  virtual void HideThumbAllLayouts(int type);
  // SetState on the position-dependent boxes, in the display's fixed order.
  virtual void SetThumbsMode(int state);
  // Update on every box but TC, PlanTask and OptiAAT (after a change of units).
  virtual void RedrawThumbs();
  // The titles of the goal and next-point boxes from a task (-1 the active one).
  virtual void SetTargetCaptions(int task);
  // Paints layout `layout` into dc.
  virtual void PaintThumbs(CDC& dc, int layout, BOOL middleShown, int dragged);

  // Scrolls the middle column of a layout by 25 pixels: direction 1 towards its
  // beginning, 0 towards its end; nothing at either end.
  virtual void ScrollThumbs(int layout, int direction);

  // The newest fix (radians); false when there is none.
  virtual bool NewestFix(double& lat, double& lon);
};

// The installed links (the defaults when none is installed).
CDisplayLinks& DisplayLinks();
// Installs links; nullptr restores the defaults. The object must outlive its use.
void SetDisplayLinks(CDisplayLinks* links);
