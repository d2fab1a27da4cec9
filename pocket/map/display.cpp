#include "display.h"

#include <cmath>

#include "gdi/gdi_api.h"

CDisplay* pgDisplay = nullptr;

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr COLORREF kMapBackground = RGB(220, 220, 220);
constexpr int kRotatedScreens = 3;

bool RotatedScreen(int screen) { return screen >= 0 && screen < kRotatedScreens; }

// "N 47.12345  E 11.54321" of a position in radians.
CString PositionText(double lat, double lon) {
  const double la = lat * 180.0 / 3.14159265358979323846, lo = lon * 180.0 / 3.14159265358979323846;
  CString text;
  text.Format(L"%c %.5f  %c %.5f", la < 0 ? L'S' : L'N', std::fabs(la), lo < 0 ? L'W' : L'E', std::fabs(lo));
  return text;
}
}  // namespace

CDisplay::CDisplay(HDC screen, int width, int height)
    : iWidth(width),
      iHeight(height),
      iCentreX(width / 2),
      iCentreY(height / 2),
      dBoxLeft(0.16 * width),
      dBoxRight(width - 0.16 * width),
      dBoxTop(0.16 * height),
      dBoxBottom(height - 0.16 * height),
      fOneDegree(kTwoPi / 360.0f),
      fHalfDegree(kTwoPi / 720.0f) {
  // View defaults; the settings, loaded after the display is made, replace them.
  aiZoomLevel[0] = 0;
  aiZoomLevel[1] = 6;
  aiZoomLevel[2] = 1;
  aiViewMode[0] = aiViewMode[1] = 0;
  aiViewMode[2] = 1;
  for (int s = 0; s < kScreens; ++s) {
    adOriginX[s] = adOriginY[s] = -1.0;
    adGliderX[s] = iCentreX;
    adGliderY[s] = iCentreY;
  }
  for (int s = 0; s < kRotatedScreens; ++s) SetRotation(s, 0);
  DisplayLinks().CreateThumbs(screen, apThumbs);
  SetDefaultThumbLayout();
}

CDisplay::~CDisplay() { DisplayLinks().DeleteThumbs(apThumbs); }

CThumb* CDisplay::GetThumb(ThumbType type) const {
  const int t = static_cast<int>(type);
  return t >= 0 && t < kDisplayThumbs ? apThumbs[t] : nullptr;
}

void CDisplay::SetDefaultThumbLayout() { DisplayLinks().SetDefaultThumbLayout(apThumbs); }
void CDisplay::ApplyThumbVisibility() { DisplayLinks().ApplyThumbVisibility(igOperationMode); }
void CDisplay::SetThumbFlagAllScreens(int type) { DisplayLinks().HideThumbAllLayouts(type); }
void CDisplay::SetThumbsMode(int state) { DisplayLinks().SetThumbsMode(state); }
void CDisplay::RedrawThumbs() { DisplayLinks().RedrawThumbs(); }
void CDisplay::SetTargetCaptions(int task) { DisplayLinks().SetTargetCaptions(task); }

void CDisplay::SetRotation(int screen, float angle) {
  if (!RotatedScreen(screen)) return;
  afRequestedRotation[screen] = angle;
  ApplyRotation(screen, angle);
}

void CDisplay::ApplyRotation(int screen, float angle) {
  if (!RotatedScreen(screen)) return;
  // Whole degrees only: the map is turned by one table per degree.
  int index = static_cast<int>((angle + fHalfDegree) / fOneDegree);
  aiRotationIndex[screen] = index;
  afRotation[screen] = static_cast<float>(index) * fOneDegree;
  afSin[screen] = std::sin(afRotation[screen]);
  afCos[screen] = std::cos(afRotation[screen]);
  while (index < 0) index += 360;
  while (index >= 360) index -= 360;
  aiRotationIndex[screen] = index;
}

void CDisplay::ApplyFixedOrientation(int screen) {
  if (!RotatedScreen(screen)) return;
  const int bits = screen < kMapScreens ? (aiOrientation[screen] & 7) : 0;
  const float angle = bits <= 3 ? static_cast<float>(bits) * kTwoPi / 4.0f : 0.0f;
  SetRotation(screen, angle);
}

void CDisplay::Paint(CDC& dc) {
  if (!dc.m_hDC) return;
  dc.FillSolidRect(0, 0, iWidth, iHeight, kMapBackground);

  double lat = 0, lon = 0;
  sStatusLine = DisplayLinks().NewestFix(lat, lon) ? PositionText(lat, lon) : CString(L"No position");
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  RECT line{0, iCentreY - 10, iWidth, iCentreY + 10};
  dc.DrawText(sStatusLine.GetString(), &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  DisplayLinks().PaintThumbs(dc, igThumbLayoutInUse, boMiddleThumbsShown, iDraggedThumb);
}
