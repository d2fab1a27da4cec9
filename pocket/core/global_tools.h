// The program's drawing tools and shared texts. Drawing code uses only these tools and never
// creates pens, brushes or fonts per frame; a tool whose creation failed has no handle and
// is skipped by the code that would select it.
#pragma once
#include "base/cstring.h"
#include "gdi/gdi_object.h"

// Pens (style, width, colour 0x00BBGGRR).
extern CPen gPenBlack1, gPenYellow11, gPenSilver1, gPenBlack1Map, gPenBlack3Glider, gPenWhite5,
    gPenSilver5, gPenRed17, gPenWhite1, gPenGrey5, gPenMagenta5, gPenLightBlue3, gPenBlue3,
    gPenBlack2Fai, gPenDotDarkGrey1, gPenBlue5, gPenLightYellow5, gPenWhite7, gPenBlack3Scale,
    gPenBlue7, gPenBlack2, gPenWhite2, gPenYellow2, gPenBlack3, gPenGrey3, gPenTrackGreen,
    gPenTrackYellow, gPenTrackRed, gPenTrackGrey, gPenNull;

// Solid brushes.
extern CBrush gBrushBlack, gBrushZoneGreen, gBrushBlue, gBrushLightGrey, gBrushDarkGrey,
    gBrushProfileGreen, gBrushProfileRed, gBrushRed, gBrushYellow, gBrushGreen, gBrushWhite,
    gBrushGrey, gBrushProfileBlue, gBrushWindBlue, gBrushWindGrey;

// Fixed fonts, created at start-up.
extern CFont gInfoFont, gOverlayFont, gButtonFont, gTextFont, gMenuFonts[3], gFileListFont,
    gKeyboardFont, gBoldFont12, gBoldFont16, gBoldFont24;
// Info boxes: title band (and its thin fallback for titles too wide), the big value, the unit
// line and captions, the rows of the table boxes, the wind box's mode letter.
extern CFont gThumbTitleFont, gThumbTitleThinFont, gThumbValueFont, gThumbUnitFont, gThumbRowFont,
    gThumbLetterFont;

// Airspace drawing tools, one per airspace class; built in: brush slots 5 and 10 only, pen
// slot 15 none. The airspace file may style a class (SetAirspaceClassTools).
inline constexpr int kAirspaceClassTools = 16;
extern CPen gAirspaceClassPens[kAirspaceClassTools];
extern CBrush gAirspaceClassBrushes[kAirspaceClassTools];
// A class brush colour from this value on means no brush (the airspace is not filled).
inline constexpr COLORREF kAirspaceNoFill = 0xff000000;
// Nearest-airspace box: red, yellow, green, none, silver (inside).
extern CPen gAirspaceAlarmPens[5];

// Label fonts per map screen and zoom level (Verdana), and of the profile screen (Tahoma).
extern CFont gMapLabelFonts[2][8];
extern CFont gProfileLabelFonts[8];
// The 12 x 12 lock marker of the task drawing, held in its memory DC.
extern CBitmap gLockMarkerBitmap;

extern COLORREF crDialogBackground;

// Shared texts.
extern CString sgLanguage;
extern CString sgMessageText;
extern CString sgMessageFormat;
extern CString sgMessageFormat2;
extern CString sgProgramFilePath;
extern CString sgKeyboardText;
extern CString gFlightComputerNames[3];
extern CString gDeviceTypeNames[23];

// 270 degrees: the circling screen's gong angle.
extern float fgGongAngle;

// Screen size read from the view's device context at start-up.
extern int igScreenWidth;
extern int igScreenHeight;

// Creates the pens and brushes (done once, before the view exists).
void CreateGlobalPensAndBrushes();
// Creates the fixed fonts.
void CreateFixedFonts();
// Creates the airspace class and alarm tools.
void CreateAirspaceTools();
// Makes a class's pen a solid pen of that width and colour, and its brush a solid brush of
// the brush colour, or none from kAirspaceNoFill on. The caller sees to it that nothing
// draws with the class's tools meanwhile.
void SetAirspaceClassTools(int slot, int penWidth, COLORREF penColour, COLORREF brushColour);
// Gives a class its built-in pen and brush back, on the same terms.
void ResetAirspaceClassTools(int slot);
// Creates one font from a zeroed description with only height, weight and face set.
BOOL CreateSimpleFont(CFont& font, int height, int weight, LPCTSTR face);
// Releases every GDI object of the tables above; the objects stay, empty, and may be
// created again.
void DeleteGlobalTools();
