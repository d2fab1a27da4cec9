// The display's links for tests that do not care about the info boxes: no boxes, no fix.
// Fakes that care about some of it derive from this and override that.
#pragma once
#include "pocket/map/display_links.h"
#include "pocket/position/tests/fix_store_link_fakes.h"

class CDisplayLinksFake : public CDisplayLinks {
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

// The fake above and the fakes of the layers below, installed.
inline void InstallMapLinkFakes() {
  static CDisplayLinksFake display;
  InstallPositionLinkFakes();
  SetDisplayLinks(&display);
}
