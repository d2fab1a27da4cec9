#include "pocket/core/global_tools.h"

#include <cwchar>
#include <numbers>

#include "gdi/gdi_api.h"

CPen gPenBlack1, gPenYellow11, gPenSilver1, gPenBlack1Map, gPenBlack3Glider, gPenWhite5, gPenSilver5,
    gPenRed17, gPenWhite1, gPenGrey5, gPenMagenta5, gPenLightBlue3, gPenBlue3, gPenBlack2Fai,
    gPenDotDarkGrey1, gPenBlue5, gPenLightYellow5, gPenWhite7, gPenBlack3Scale, gPenBlue7, gPenBlack2,
    gPenWhite2, gPenYellow2, gPenBlack3, gPenGrey3, gPenTrackGreen, gPenTrackYellow, gPenTrackRed,
    gPenTrackGrey, gPenNull;

CBrush gBrushBlack, gBrushZoneGreen, gBrushBlue, gBrushLightGrey, gBrushDarkGrey, gBrushProfileGreen,
    gBrushProfileRed, gBrushRed, gBrushYellow, gBrushGreen, gBrushWhite, gBrushGrey, gBrushProfileBlue,
    gBrushWindBlue, gBrushWindGrey;

CFont gThumbTitleFont, gThumbTitleThinFont, gThumbValueFont, gThumbUnitFont, gThumbRowFont, gThumbLetterFont;
CFont gInfoFont, gOverlayFont, gButtonFont, gTextFont,
    gMenuFonts[3], gFileListFont, gKeyboardFont, gBoldFont12, gBoldFont16, gBoldFont24;

CPen gAirspaceClassPens[kAirspaceClassTools];
CBrush gAirspaceClassBrushes[kAirspaceClassTools];
CPen gAirspaceAlarmPens[5];
CFont gMapLabelFonts[2][8];
CFont gProfileLabelFonts[8];
CBitmap gLockMarkerBitmap;

COLORREF crDialogBackground = RGB(0xC0, 0xC0, 0xC0);

CString sgLanguage;
CString sgMessageText;
CString sgMessageFormat;
CString sgMessageFormat2;
CString sgProgramFilePath;
CString sgKeyboardText;
CString gFlightComputerNames[3];
CString gDeviceTypeNames[23];

// The degrees-per-radian value is the single-precision one, as the gong angle is compared
// with float angles.
float fgGongAngle = 270.0f / static_cast<float>(180.0 / std::numbers::pi);

int igScreenWidth = 240;
int igScreenHeight = 320;

namespace {

struct PenEntry {
  CPen* pen;
  int style;
  int width;
  COLORREF colour;
};

struct BrushEntry {
  CBrush* brush;
  COLORREF colour;
};

struct FontEntry {
  CFont* font;
  int height;
  int weight;
};

const PenEntry kPens[] = {
    {&gPenBlack1, PS_SOLID, 1, 0x000000},       {&gPenYellow11, PS_SOLID, 11, 0x00FFFF},
    {&gPenSilver1, PS_SOLID, 1, 0xC0C0C0},      {&gPenBlack1Map, PS_SOLID, 1, 0x000000},
    {&gPenBlack3Glider, PS_SOLID, 3, 0x000000}, {&gPenWhite5, PS_SOLID, 5, 0xFFFFFF},
    {&gPenSilver5, PS_SOLID, 5, 0xC0C0C0},      {&gPenRed17, PS_SOLID, 17, 0x0000FF},
    {&gPenWhite1, PS_SOLID, 1, 0xFFFFFF},       {&gPenGrey5, PS_SOLID, 5, 0x808080},
    {&gPenMagenta5, PS_SOLID, 5, 0xFF00FF},     {&gPenLightBlue3, PS_SOLID, 3, 0xFF8080},
    {&gPenBlue3, PS_SOLID, 3, 0xFF0000},        {&gPenBlack2Fai, PS_SOLID, 2, 0x000000},
    {&gPenDotDarkGrey1, PS_DOT, 1, 0x404040},   {&gPenBlue5, PS_SOLID, 5, 0xFF0000},
    {&gPenLightYellow5, PS_SOLID, 5, 0x80F0F0}, {&gPenWhite7, PS_SOLID, 7, 0xFFFFFF},
    {&gPenBlack3Scale, PS_SOLID, 3, 0x000000},  {&gPenBlue7, PS_SOLID, 7, 0xFF0000},
    {&gPenBlack2, PS_SOLID, 2, 0x000000},       {&gPenWhite2, PS_SOLID, 2, 0xFFFFFF},
    {&gPenYellow2, PS_SOLID, 2, 0x00FFFF},      {&gPenBlack3, PS_SOLID, 3, 0x000000},
    {&gPenGrey3, PS_SOLID, 3, 0x808080},        {&gPenTrackGreen, PS_SOLID, 5, 0x00C000},
    {&gPenTrackYellow, PS_SOLID, 5, 0x00F0F0},  {&gPenTrackRed, PS_SOLID, 5, 0x0000F0},
    {&gPenTrackGrey, PS_SOLID, 5, 0x808080},    {&gPenNull, PS_NULL, 0, 0x000000},
};

const BrushEntry kBrushes[] = {
    {&gBrushBlack, 0x000000},      {&gBrushZoneGreen, 0x00FF00},   {&gBrushBlue, 0xFF0000},
    {&gBrushLightGrey, 0xC8C8C8},  {&gBrushDarkGrey, 0x606060},    {&gBrushProfileGreen, 0x00FF00},
    {&gBrushProfileRed, 0x0000FF}, {&gBrushRed, 0x0000FF},         {&gBrushYellow, 0x00FFFF},
    {&gBrushGreen, 0x00FF00},      {&gBrushWhite, 0xFFFFFF},       {&gBrushGrey, 0x808080},
    {&gBrushProfileBlue, 0xFF0000}, {&gBrushWindBlue, 0xFF0000},   {&gBrushWindGrey, 0xC8C8C8},
};

const FontEntry kFonts[] = {
    {&gInfoFont, 16, 700},      {&gOverlayFont, 18, 400},    {&gButtonFont, 20, 400},
    {&gThumbValueFont, 20, 400}, {&gTextFont, 16, 400},      {&gThumbTitleFont, 16, 400},
    {&gThumbTitleThinFont, 15, 100}, {&gThumbRowFont, 17, 900}, {&gThumbLetterFont, 18, 400},
    {&gThumbUnitFont, 12, 400}, {&gMenuFonts[0], 12, 400},   {&gMenuFonts[1], 16, 400},
    {&gMenuFonts[2], 20, 400},  {&gFileListFont, 16, 400},   {&gKeyboardFont, 30, 700},
    {&gBoldFont12, 12, 700},    {&gBoldFont16, 16, 700},     {&gBoldFont24, 24, 700},
};

// Airspace class pens: width and colour per class slot 0..14 (slot 15 has none); brushes
// of slots 5 and 10 only.
const int kClassPenWidth[15] = {3, 3, 3, 3, 3, 2, 2, 2, 3, 2, 2, 2, 3, 2, 3};
const COLORREF kClassPenColour[15] = {0xFFFF00, 0xFFFF00, 0x00FF00, 0x00FF00, 0x0000FF, 0, 0, 0x808000,
                                      0,        0x8080FF, 0,        0xFF0000, 0x0000FF, 0, 0x00FFFF};
constexpr int kNoPen = -1;

COLORREF ClassBrushColour(int slot) { return slot == 5 ? 0xE8E097 : slot == 10 ? 0x8080FF : kAirspaceNoFill; }

void Release(CGdiObject& object) {
  if (object.GetSafeHandle() != nullptr) object.DeleteObject();
}

void MakeClassTools(int slot, int penWidth, COLORREF penColour, COLORREF brushColour) {
  if (slot < 0 || slot >= kAirspaceClassTools) return;
  Release(gAirspaceClassPens[slot]);
  Release(gAirspaceClassBrushes[slot]);
  if (penWidth != kNoPen) gAirspaceClassPens[slot].CreatePen(PS_SOLID, penWidth, penColour);
  if (brushColour < kAirspaceNoFill) gAirspaceClassBrushes[slot].CreateSolidBrush(brushColour);
}

}  // namespace

void CreateGlobalPensAndBrushes() {
  for (const PenEntry& entry : kPens) {
    Release(*entry.pen);
    entry.pen->CreatePen(entry.style, entry.width, entry.colour);
  }
  for (const BrushEntry& entry : kBrushes) {
    Release(*entry.brush);
    entry.brush->CreateSolidBrush(entry.colour);
  }
}

BOOL CreateSimpleFont(CFont& font, int height, int weight, LPCTSTR face) {
  Release(font);
  LOGFONT description{};
  description.lfHeight = height;
  description.lfWeight = weight;
  std::wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
  return font.CreateFontIndirect(&description);
}

void CreateFixedFonts() {
  for (const FontEntry& entry : kFonts) CreateSimpleFont(*entry.font, entry.height, entry.weight, L"Tahoma");
}

void SetAirspaceClassTools(int slot, int penWidth, COLORREF penColour, COLORREF brushColour) {
  MakeClassTools(slot, penWidth < 0 ? 0 : penWidth, penColour, brushColour);
}

void ResetAirspaceClassTools(int slot) {
  if (slot < 0 || slot >= kAirspaceClassTools) return;
  const bool pen = slot < 15;
  MakeClassTools(slot, pen ? kClassPenWidth[slot] : kNoPen, pen ? kClassPenColour[slot] : 0, ClassBrushColour(slot));
}

void CreateAirspaceTools() {
  for (int slot = 0; slot < kAirspaceClassTools; ++slot) ResetAirspaceClassTools(slot);
  const COLORREF alarm[5] = {0x0000FF, 0x00FFFF, 0x00FF00, 0, 0xC0C0C0};
  for (int i = 0; i < 5; ++i) {
    Release(gAirspaceAlarmPens[i]);
    if (i == 3) {
      gAirspaceAlarmPens[i].CreatePen(PS_NULL, 0, 0);
    } else {
      gAirspaceAlarmPens[i].CreatePen(PS_SOLID, 5, alarm[i]);
    }
  }
}

void DeleteGlobalTools() {
  for (const PenEntry& entry : kPens) Release(*entry.pen);
  for (const BrushEntry& entry : kBrushes) Release(*entry.brush);
  for (const FontEntry& entry : kFonts) Release(*entry.font);
  for (CPen& pen : gAirspaceClassPens) Release(pen);
  for (CBrush& brush : gAirspaceClassBrushes) Release(brush);
  for (CPen& pen : gAirspaceAlarmPens) Release(pen);
  for (auto& row : gMapLabelFonts)
    for (CFont& font : row) Release(font);
  for (CFont& font : gProfileLabelFonts) Release(font);
  Release(gLockMarkerBitmap);
}
