#include "display_links.h"

void CDisplayLinks::CreateThumbs(HDC, CThumb* boxes[kDisplayThumbs]) {
  for (int i = 0; i < kDisplayThumbs; ++i) boxes[i] = nullptr;
}
void CDisplayLinks::DeleteThumbs(CThumb* boxes[kDisplayThumbs]) {
  for (int i = 0; i < kDisplayThumbs; ++i) boxes[i] = nullptr;
}
void CDisplayLinks::SetDefaultThumbLayout(CThumb* const[kDisplayThumbs]) {}
void CDisplayLinks::ApplyThumbVisibility(int) {}
void CDisplayLinks::HideThumbAllLayouts(int) {}
void CDisplayLinks::SetThumbsMode(int) {}
void CDisplayLinks::RedrawThumbs() {}
void CDisplayLinks::SetTargetCaptions(int) {}
void CDisplayLinks::PaintThumbs(CDC&, int, BOOL, int) {}
void CDisplayLinks::ScrollThumbs(int, int) {}
bool CDisplayLinks::NewestFix(double&, double&) { return false; }

namespace {
CDisplayLinks gDefaultLinks;
CDisplayLinks* gInstalled = nullptr;
}  // namespace

CDisplayLinks& DisplayLinks() { return gInstalled ? *gInstalled : gDefaultLinks; }
void SetDisplayLinks(CDisplayLinks* links) { gInstalled = links; }
