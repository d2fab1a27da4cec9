// The settings variables that the settings file keeps and the dialogs read and write.
// They live here, in the core, so that the settings file has one place to copy from and
// to; the modules that use them reach them through this header. The glider polar keeps
// its own values (glider type, MacCready, take-off mass, bugs, safety altitude, best-glide
// altitude limit): their variables here are only the settings file's copy, filled from
// and given back to the polar when the file is loaded or saved (polar_settings_link.h).
#pragma once
#include <cstdint>
#include <vector>
#include "base/cstring.h"

// One cell of the key and menu assignment: a main-menu entry (-1 none) and its option bits.
struct ActionSlot {
  int32_t action;
  int32_t option;
};
inline constexpr int kActionRows = 8;
inline constexpr int kActionColumns = 9;

// Pilot, glider type and call sign; at most 39 characters and a terminating 0 each.
struct DeclarationRecord {
  wchar_t pilot[40];
  wchar_t gliderType[40];
  wchar_t callSign[40];
};

inline constexpr int kThumbLayouts = 8;   // info-box layouts kept in the file (0..3 used)
inline constexpr int kThumbPlaces = 40;   // placements per layout (0..29 used)
inline constexpr int kScreens = 5;
inline constexpr int kMapScreens = 2;
inline constexpr int kZoomLevels = 8;
inline constexpr int kZoomRowBytes = 40;  // zoom factor (double) at 8; run-time reference at 32

// Key lines.
extern CString sVersion;  // "V0.00": no version line read
extern BOOL bogLogNMEADefault;
extern BOOL bogAirspaceTest;
extern int igBestGlideAlt;  // key lBestGlideAlt
extern CString sgPolarName; // key Polar
extern int igChecklistAuto;      // key Checklist: -2 not set, -1 "<SELECT>", else a name index
extern int igChecklistGearDown;  // key ChecklistGearDown
extern int igIntegrationIntervall;
extern int igApproxIntervall;
extern BOOL bogPrevMainMenuButton;
extern CString sgProfile;
extern CString sgSpecialPW;
extern int igLogLevel;
// Names of the loaded checklists, by index (filled by the checklist file reader).
extern std::vector<CString> gChecklistNames;

// Binary block values.
extern BOOL bogFaiAreaShown;
extern BOOL bogReplayLoop;
extern int gUnitChoice[7];  // altitude, arrival height, distance, vertical speed, speed, mass, time
extern BOOL bogBaroAltForFinal;
extern float fgSafetyAltitude;
extern int32_t gThumbFlags[kThumbLayouts][kThumbPlaces];
extern int32_t gThumbKinds[kThumbLayouts][kThumbPlaces];
extern BOOL bogTrackLineFixed;
extern BOOL bogTrackLineVisible;
extern int igComPort;
extern BYTE igGpsDevice;  // instrument type code
extern int igBaudRate;
extern int igCurrentScreen;
extern uint16_t igAlarmInterval;
extern float gThresholdsAbove[3];
extern float gThresholdsHoriz[3];
extern float gThresholdsBelow[3];
extern BOOL bogAlarmDialog;
extern BOOL bogAlarmSound;
extern float gMaxAltitude;
extern uint16_t gAirspaceClassMask;
// The zoom table: one row per screen and zoom level. The settings file keeps the rows of
// the two map screens; the profile's and the circling screen's start from their defaults.
extern BYTE gZoomRows[kScreens][kZoomLevels][kZoomRowBytes];
extern int gMapOrientation[kMapScreens];
extern ActionSlot gActionSlots[kActionRows][kActionColumns];
extern DeclarationRecord gDeclaration;
extern BOOL bogOptimiseMcForMap;
extern float fgArrivalMargin;  // yellow threshold of arrival heights
extern BOOL bogShowAllAirspaces;
extern uint32_t gLayerFlags[kMapScreens][kZoomLevels];
extern int igActiveTask;
extern BOOL bogIgnoreNmeaChecksum;
extern BOOL bogIgnoreNmeaWarnings;
extern int igZoomLevel[kScreens];
extern float fgMacCready;
extern BOOL bogOptimiseMcForGoal;
extern int igStatisticsOption;
extern float fgTakeOffMass;
extern int igBugs;
extern int igFlightComputer;  // type in bits 0-6, connected in bit 7
extern uint32_t igInputFlags;
extern int igWindConfidence;
extern double gFlightComputerPolar[3];
extern float fgGearDownHeight;
extern BYTE igCircleMode;
extern BYTE igWindSource;
extern BOOL bogVirtualNavKey;
extern int igCenterMode[3];
extern double gGliderScreenX[kScreens];
extern double gGliderScreenY[kScreens];
extern float fgGeoidCorrection;
extern BYTE igStatisticsPage;
extern int igThumbLayout[kScreens];
extern int igThumbLayoutInUse;
extern double gMapOriginX[kScreens];
extern double gMapOriginY[kScreens];
extern BOOL bogIgcOnlyAfterFlight;
extern int igOperationMode;
extern BOOL bogChecklistAfterLogger;
extern int igFlarmBreak;
extern int igFlarmLevel;
extern BOOL bogGearCheckWithChecklist;
extern BOOL bogGearCheck;
extern BOOL bogAirspaceGpsAlt;
extern BOOL gOptimisationActive[5];
extern int igCircleDisplay;
extern float fgClimbAnnounceAngle;
extern float fgClimbDisplayRange;
extern int igVorAltUnit;
extern int igVorDistUnit;
extern int igEtaSpeedUnit;
extern float fgMagVariation;
extern BOOL bogSirfInit0;
extern BOOL bogClimbAverageRing;
extern BOOL bogFullTextSearch;

// The default zoom row of a level (0..7) with the given zoom factor: labels from level 1
// on (11 to 20 points, bold from level 2), on a transparent background, symbol sizes
// 1 to 9 pixels and names shortened to 3 to 40 characters as the map zooms in.
void FillDefaultZoomRow(int level, double factor, BYTE row[kZoomRowBytes]);
// The default zoom factor of a map screen's level: levels 0..3 show their own map file
// at its scale, levels 4..7 magnify map file 3.
double DefaultMapZoomFactor(int level);
// The default zoom factor of any screen's level: the map screens' above, the profile's
// 1/32 (a pixel for 32 s) doubling up to 4, and 1 on the circling screen.
double DefaultZoomFactor(int screen, int level);

// Puts every variable above back to its start value; englishUnits picks ft, NM, kts, lbs.
void ResetSettingsDefaults(BOOL englishUnits = FALSE);
