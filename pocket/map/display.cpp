#include "display.h"

#include <cmath>

#include "gdi/gdi_api.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/map/map_icons.h"

CDisplay* pgDisplay = nullptr;

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr int kRotatedScreens = 3;

bool RotatedScreen(int screen) { return screen >= 0 && screen < kRotatedScreens; }

// The square that holds every screen pixel at any angle: the diagonal, rounded up.
int SquareSide(int width, int height) {
  return static_cast<int>(std::ceil(std::sqrt(double(width) * width + double(height) * height)));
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
      iSquareSide(SquareSide(width, height)),
      iSquareOffsetX((iSquareSide - width) / 2),
      iSquareOffsetY((iSquareSide - height) / 2),

      fOneDegree(kTwoPi / 360.0f),
      fHalfDegree(kTwoPi / 720.0f) {
  CreateDibSurface(dibScreen, width, height);
  CreateDibSurface(dibSquare, iSquareSide, iSquareSide);
  rotation.Build(width, height, iSquareSide, dibSquare.iStride);
  WriteLogLine(L"I: Sizes=%ld+%ld.\r\n", long(rotation.RowTableBytes()), long(rotation.ColumnTableBytes()));

  // View defaults; the settings, loaded after the display is made, replace them.
  for (int s = 0; s < kRotatedScreens; ++s) SetRotation(s, 0);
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
  adGliderX[2] = 50;
  adGliderY[2] = 240;
  DisplayLinks().CreateThumbs(screen, apThumbs);
  SetDefaultThumbLayout();
  iCirclingCentreX = width / 2;
  iCirclingCentreY = height / 2;
  sGongPath = sgProgramFolder + L"gong.wav";
  BuildScaleBars();
  MeasureReplayTexts();
  RegisterMapIcons();
  const UINT icons[3] = {kBitmapReturnIcon, kBitmapArrowUp, kBitmapArrowDown};
  for (int i = 0; i < 3; ++i) {
    if (!abmIcons[i].LoadBitmap(icons[i]) || !adcIcons[i].CreateCompatibleDC(&dibScreen.dc)) continue;
    adcIcons[i].SelectObject(&abmIcons[i]);
  }
  BITMAP info{};
  if (abmIcons[0].m_hObject != nullptr && abmIcons[0].GetObject(sizeof info, &info) != 0) {
    iIconWidth = info.bmWidth;
    iIconHeight = info.bmHeight;
  }
}

CDisplay::~CDisplay() {
  DisplayLinks().DeleteThumbs(apThumbs);
  DeleteDibSurface(dibSquare);
  DeleteDibSurface(dibScreen);
}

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
  if (!(std::fabs(angle) <= 8 * kTwoPi)) angle = float(WrapAngle(angle));
  int index = static_cast<int>((angle + fHalfDegree) / fOneDegree);
  aiRotationIndex[screen] = index;
  afRotation[screen] = static_cast<float>(index) * fOneDegree;
  afSin[screen] = std::sin(afRotation[screen]);
  afCos[screen] = std::cos(afRotation[screen]);
  while (index < 0) index += 360;
  while (index >= 360) index -= 360;
  aiRotationIndex[screen] = index;
}

void CDisplay::RotateMap(int screen, float delta) {
  if (!RotatedScreen(screen)) return;
  float angle = float(WrapAngle(double(afRequestedRotation[screen]) + delta));
  if (angle >= kTwoPi) angle = 0;  // the float nearest a double just below 2 pi
  afRequestedRotation[screen] = angle;
  ApplyRotation(screen, angle);
}

void CDisplay::ApplyFixedOrientation(int screen) {
  if (!RotatedScreen(screen)) return;
  const int bits = screen < kMapScreens ? (aiOrientation[screen] & 7) : 0;
  const float angle = bits <= 3 ? static_cast<float>(bits) * kTwoPi / 4.0f : 0.0f;
  SetRotation(screen, angle);
}

void CDisplay::SuspendRotation() {
  for (int s = 0; s < kMapScreens; ++s) {
    afSavedRotation[s] = afRequestedRotation[s];
    SetRotation(s, 0);
  }
}

void CDisplay::ResumeRotation() {
  for (int s = 0; s < kMapScreens; ++s) SetRotation(s, afSavedRotation[s]);
}

float CDisplay::GetRotation() const {
  const int s = ScreenIndex();
  return RotatedScreen(s) ? afRotation[s] : 0.0f;
}
