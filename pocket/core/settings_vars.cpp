#include "settings_vars.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CString sVersion;
BOOL bogLogNMEADefault;
BOOL bogAirspaceTest;
int igBestGlideAlt;
CString sgPolarName;
int igChecklistAuto;
int igChecklistGearDown;
int igIntegrationIntervall;
int igApproxIntervall;
BOOL bogPrevMainMenuButton;
CString sgProfile;
CString sgSpecialPW;
int igLogLevel;
std::vector<CString> gChecklistNames;

BOOL bogFaiAreaShown;
BOOL bogReplayLoop;
int gUnitChoice[7];
BOOL bogBaroAltForFinal;
float fgSafetyAltitude;
int32_t gThumbFlags[kThumbLayouts][kThumbPlaces];
int32_t gThumbKinds[kThumbLayouts][kThumbPlaces];
BOOL bogTrackLineFixed;
BOOL bogTrackLineVisible;
int igComPort;
BYTE igGpsDevice;
int igBaudRate;
int igCurrentScreen;
uint16_t igAlarmInterval;
float gThresholdsAbove[3];
float gThresholdsHoriz[3];
float gThresholdsBelow[3];
BOOL bogAlarmDialog;
BOOL bogAlarmSound;
float gMaxAltitude;
uint16_t gAirspaceClassMask;
BYTE gZoomRows[kScreens][kZoomLevels][kZoomRowBytes];
int gMapOrientation[kMapScreens];
ActionSlot gActionSlots[kActionRows][kActionColumns];
DeclarationRecord gDeclaration;
BOOL bogOptimiseMcForMap;
float fgArrivalMargin;
BOOL bogShowAllAirspaces;
uint32_t gLayerFlags[kMapScreens][kZoomLevels];
int igActiveTask;
BOOL bogIgnoreNmeaChecksum;
BOOL bogIgnoreNmeaWarnings;
int igZoomLevel[kScreens];
float fgMacCready;
BOOL bogOptimiseMcForGoal;
int igStatisticsOption;
float fgTakeOffMass;
int igBugs;
int igFlightComputer;
uint32_t igInputFlags;
int igWindConfidence;
double gFlightComputerPolar[3];
float fgGearDownHeight;
BYTE igCircleMode;
BYTE igWindSource;
BOOL bogVirtualNavKey;
int igCenterMode[3];
double gGliderScreenX[kScreens];
double gGliderScreenY[kScreens];
float fgGeoidCorrection;
BYTE igStatisticsPage;
int igThumbLayout[kScreens];
int igThumbLayoutInUse;
double gMapOriginX[kScreens];
double gMapOriginY[kScreens];
BOOL bogIgcOnlyAfterFlight;
int igOperationMode;
BOOL bogChecklistAfterLogger;
int igFlarmBreak;
int igFlarmLevel;
BOOL bogGearCheckWithChecklist;
BOOL bogGearCheck;
BOOL bogAirspaceGpsAlt;
BOOL gOptimisationActive[5];
int igCircleDisplay;
float fgClimbAnnounceAngle;
float fgClimbDisplayRange;
int igVorAltUnit;
int igVorDistUnit;
int igEtaSpeedUnit;
float fgMagVariation;
BOOL bogSirfInit0;
BOOL bogClimbAverageRing;
BOOL bogFullTextSearch;

namespace {
// Static initialisation runs the reset once, before main, so that every variable holds its
// start value from the beginning.
struct InitialValues {
  InitialValues() { ResetSettingsDefaults(FALSE); }
} gInitialValues;
}  // namespace

double DefaultMapZoomFactor(int level) {
  static constexpr double kFactors[kZoomLevels] = {1, 1, 1, 1, 2, 4, 8, 16};
  return kFactors[std::clamp(level, 0, kZoomLevels - 1)];
}

double DefaultZoomFactor(int screen, int level) {
  level = std::clamp(level, 0, kZoomLevels - 1);
  if (screen >= 0 && screen < kMapScreens) return DefaultMapZoomFactor(level);
  if (screen == 2) return std::ldexp(1.0, level - 5);
  return 1.0;
}

void FillDefaultZoomRow(int level, double factor, BYTE row[kZoomRowBytes]) {
  static constexpr int32_t kLabelSize[kZoomLevels] = {0, 11, 12, 13, 14, 16, 18, 20};
  static constexpr int32_t kSymbolSize[kZoomLevels] = {1, 1, 3, 6, 9, 9, 9, 9};
  static constexpr int32_t kLabelLength[kZoomLevels] = {0, 3, 5, 7, 10, 15, 20, 40};
  level = std::clamp(level, 0, kZoomLevels - 1);
  std::memset(row, 0, kZoomRowBytes);
  const int32_t fields[][2] = {{0, level},
                               {16, kLabelSize[level]},
                               {20, 1},
                               {24, kSymbolSize[level]},
                               {28, kLabelLength[level]},
                               {36, level < 2 ? 400 : 700}};
  for (const auto& field : fields) std::memcpy(row + field[0], &field[1], sizeof field[1]);
  std::memcpy(row + 8, &factor, sizeof factor);
}

void ResetSettingsDefaults(BOOL englishUnits) {
  sVersion = L"V0.00";
  bogLogNMEADefault = FALSE;
  bogAirspaceTest = FALSE;
  igBestGlideAlt = -500;
  sgPolarName = L"1-26E";
  igChecklistAuto = -2;
  igChecklistGearDown = -2;
  igIntegrationIntervall = 60;
  igApproxIntervall = 10;
  bogPrevMainMenuButton = FALSE;
  sgProfile = L"q*V";
  sgSpecialPW.Empty();
  igLogLevel = 1000;

  bogFaiAreaShown = FALSE;
  bogReplayLoop = FALSE;
  static const int kMetric[7] = {5, 5, 1, 4, 0, 12, 15};
  static const int kEnglish[7] = {6, 6, 2, 8, 7, 13, 15};
  std::memcpy(gUnitChoice, englishUnits ? kEnglish : kMetric, sizeof gUnitChoice);
  bogBaroAltForFinal = TRUE;
  fgSafetyAltitude = 200.0f;
  for (auto& layout : gThumbFlags)
    for (auto& f : layout) f = -1;
  for (auto& layout : gThumbKinds)
    for (auto& k : layout) k = -1;
  bogTrackLineFixed = FALSE;
  bogTrackLineVisible = FALSE;
  igComPort = 1;
  igGpsDevice = 0;
  igBaudRate = 4800;
  igCurrentScreen = 0;
  igAlarmInterval = 30;
  const float above[3] = {50, 200, 300}, horiz[3] = {0.5f, 1, 2}, below[3] = {200, 400, 800};
  std::memcpy(gThresholdsAbove, above, sizeof above);
  std::memcpy(gThresholdsHoriz, horiz, sizeof horiz);
  std::memcpy(gThresholdsBelow, below, sizeof below);
  bogAlarmDialog = TRUE;
  bogAlarmSound = TRUE;
  gMaxAltitude = -3048.78f;
  gAirspaceClassMask = 0xEFCC;
  for (int screen = 0; screen < kScreens; ++screen)
    for (int level = 0; level < kZoomLevels; ++level)
      FillDefaultZoomRow(level, DefaultZoomFactor(screen, level), gZoomRows[screen][level]);
  // The profile's widest level shows the wind history without arrows.
  const int32_t noSymbol = 0;
  std::memcpy(gZoomRows[2][0] + 24, &noSymbol, sizeof noSymbol);
  gMapOrientation[0] = gMapOrientation[1] = 0;
  for (auto& row : gActionSlots)
    for (auto& cell : row) cell = {-1, 0};
  std::memset(&gDeclaration, 0, sizeof gDeclaration);
  bogOptimiseMcForMap = TRUE;
  fgArrivalMargin = 200.0f;
  bogShowAllAirspaces = TRUE;
  static const uint32_t kLayers[kZoomLevels] = {0xFB, 0x7FB, 0x2FFFB, 0x2FFFB, 0x2FFF3, 0x2FFF3, 0x2FFF2, 0x2FFF2};
  for (auto& screen : gLayerFlags) std::memcpy(screen, kLayers, sizeof kLayers);
  igActiveTask = 0;
  bogIgnoreNmeaChecksum = FALSE;
  bogIgnoreNmeaWarnings = FALSE;
  for (int& z : igZoomLevel) z = 0;
  fgMacCready = 0.0f;
  bogOptimiseMcForGoal = FALSE;
  igStatisticsOption = 0;
  fgTakeOffMass = 0.0f;
  igBugs = 0;
  igFlightComputer = 0;
  igInputFlags = 0x60000;
  igWindConfidence = 70;
  gFlightComputerPolar[0] = gFlightComputerPolar[1] = gFlightComputerPolar[2] = 0.0;
  fgGearDownHeight = 0.0f;
  igCircleMode = 0x2f;  // circling switch off; two circles, screen 1, zoom 7 when turned on
  igWindSource = 0;
  bogVirtualNavKey = FALSE;
  for (int& c : igCenterMode) c = 0;
  for (int i = 0; i < kScreens; ++i) {
    gGliderScreenX[i] = gGliderScreenY[i] = 0.0;
    gMapOriginX[i] = gMapOriginY[i] = -1.0;
    igThumbLayout[i] = 0;
  }
  fgGeoidCorrection = 0.0f;
  igStatisticsPage = 0;
  igThumbLayoutInUse = 0;
  bogIgcOnlyAfterFlight = FALSE;
  igOperationMode = 2;
  bogChecklistAfterLogger = FALSE;
  igFlarmBreak = 60000;
  igFlarmLevel = 1;
  bogGearCheckWithChecklist = FALSE;
  bogGearCheck = FALSE;
  bogAirspaceGpsAlt = FALSE;
  // Contest rows: OLC yo-yo and the AAT row (which also drives the task checker) on.
  const BOOL rows[5] = {TRUE, FALSE, FALSE, FALSE, TRUE};
  for (int i = 0; i < 5; ++i) gOptimisationActive[i] = rows[i];
  igCircleDisplay = 0;
  fgClimbAnnounceAngle = 4.712389f;  // 270 degrees, with sound
  fgClimbDisplayRange = 6.0f;
  igVorAltUnit = 6;
  igVorDistUnit = 2;
  igEtaSpeedUnit = 7;
  fgMagVariation = 0.0f;
  bogSirfInit0 = FALSE;
  bogClimbAverageRing = FALSE;
  bogFullTextSearch = TRUE;
}
