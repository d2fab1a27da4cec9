#include "display_links.h"

#include "pocket/core/link_report.h"

namespace {

// Until the program installs its links: no boxes, no fix.
class CUnwiredDisplayLinks final : public CDisplayLinks {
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

CUnwiredDisplayLinks gUnwired;
CDisplayLinks* gInstalled = nullptr;

}  // namespace

CDisplayLinks& DisplayLinks() { return InstalledLink(gInstalled, gUnwired, "CDisplayLinks"); }
void SetDisplayLinks(CDisplayLinks* links) { gInstalled = links; }
