// Template and control identifiers of the settings pages (units, altitudes, flight
// computer and operation mode, GPS interface and NMEA, declaration, menus and keys).
#pragma once

inline constexpr unsigned kIddUnits = 154;
inline constexpr unsigned kIddUnits2 = 214;
inline constexpr unsigned kIddFlightComputer = 158;
inline constexpr unsigned kIddOperationMode = 203;
inline constexpr unsigned kIddInterfaces = 178;
inline constexpr unsigned kIddNmea = 191;
inline constexpr unsigned kIddDeclaration = 187;
inline constexpr unsigned kIddMenusAndKeys = 184;

// Units, page 1: list i (0..5) is 1164 + i and shows quantity row i.
inline constexpr int IDC_UNITS_LIST0 = 1164;
inline constexpr int kUnitLists = 6;
// Units, page 2.
inline constexpr int IDC_UNITS2_VARIATION = 1301;
inline constexpr int IDC_UNITS2_DEGREE = 1304;
inline constexpr int IDC_UNITS2_MINUS = 1302;
inline constexpr int IDC_UNITS2_PLUS = 1303;
inline constexpr int IDC_UNITS2_DISTANCE = 1166;
inline constexpr int IDC_UNITS2_ALTITUDE = 1164;
inline constexpr int IDC_UNITS2_SPEED = 1168;

// Altitudes, page 1: value and label statics of the five fields.
inline constexpr int IDC_ALT_BARO = 1157, IDC_ALT_BARO_LABEL = 1154;
inline constexpr int IDC_ALT_GPS = 1051, IDC_ALT_GPS_LABEL = 1159;
inline constexpr int IDC_ALT_SAFETY = 1156, IDC_ALT_SAFETY_LABEL = 1153;
inline constexpr int IDC_ALT_QNH = 1030, IDC_ALT_QNH_LABEL = 1155;
inline constexpr int IDC_ALT_YELLOW = 1162, IDC_ALT_YELLOW_LABEL = 1161;
inline constexpr int IDC_ALT_FOR_FINAL = 1158;
inline constexpr int IDC_ALT_FOR_AIRSPACE = 1160;
inline constexpr int IDC_ALT_UPDATE = 1002;
// Altitudes, page 2.
inline constexpr int IDC_ALT2_AGL = 1245, IDC_ALT2_AGL_LABEL = 1246;
inline constexpr int IDC_ALT2_GEOID = 1247, IDC_ALT2_GEOID_LABEL = 1216;
inline constexpr int IDC_ALT2_GEAR = 1244;
inline constexpr int IDC_ALT2_WITH_CHECKLIST = 1288;
inline constexpr int IDC_ALT2_CHECKLIST = 1248;
inline constexpr int IDC_ALT2_ATTENTION = 1215;
inline constexpr int IDC_ALT2_BELOW = 1217;
inline constexpr int IDC_ALT2_GROUND = 1098;

// Flight computer page.
inline constexpr int IDC_FC_CIRCLE = 1068;
inline constexpr int IDC_FC_CIRCLE_TARGET = 1240;
inline constexpr int IDC_FC_CIRCLE_LEVEL = 1241;
inline constexpr int IDC_FC_COMPUTER = 1069;
inline constexpr int IDC_FC_COMPUTER_KIND = 1239;
inline constexpr int IDC_FC_WIND = 1070;
inline constexpr int IDC_FC_WIND_LEVEL = 1243;
inline constexpr int IDC_FC_CHECKLIST = 1071;
inline constexpr int IDC_FC_CHECKLIST_LIST = 1244;
// Operation mode page.
inline constexpr int IDC_OM_REPLAY_LOOP = 1067;
inline constexpr int IDC_OM_IGC_AFTER_FLIGHT = 1072;
inline constexpr int IDC_OM_VIRTUAL_KEY = 1071;
inline constexpr int IDC_OM_CHECKLIST_LOGGER = 1073;
inline constexpr int IDC_OM_MODE_LABEL = 1268;
inline constexpr int IDC_OM_MODE = 1269;

// GPS interface page.
inline constexpr int IDC_GPS_DEVICE = 1163;
inline constexpr int IDC_GPS_SPEED = 1126;
inline constexpr int IDC_GPS_BPS = 1159;
inline constexpr int IDC_GPS_PORT = 1127;
inline constexpr int IDC_GPS_COM = 1160;
inline constexpr int IDC_GPS_VIEW = 1234;
inline constexpr int IDC_GPS_STOP = 3;
inline constexpr int IDC_GPS_SIRF = 1161;
inline constexpr int kGpsViewTimer = 1;
// NMEA page.
inline constexpr int IDC_NMEA_TITLE = 1233;
inline constexpr int IDC_NMEA_SAVE_ALL = 1063;
inline constexpr int IDC_NMEA_IGNORE_CHECKSUM = 1064;
inline constexpr int IDC_NMEA_IGNORE_WARNINGS = 1065;

// Declaration: field n's edit is 1231 + 2n, its keyboard button 1002 + n.
inline constexpr int IDC_DECL_TITLE = 1229;
inline constexpr int IDC_DECL_EDIT0 = 1231;
inline constexpr int IDC_DECL_KEYBOARD0 = 1002;

// Menus and keys editor.
inline constexpr int IDC_MK_LIST = 1216;
inline constexpr int IDC_MK_CLEAR = 1217;
inline constexpr int IDC_MK_CELL0 = 1200;  // .. 1208
inline constexpr int IDC_MK_INFO = 1215;
inline constexpr int IDC_MK_MAIN_MENU = 1219;
inline constexpr int IDC_MK_DEFAULTS = 3;
// The row buttons, by row 0..7.
inline constexpr int kMenusKeysRowIds[8] = {1209, 1210, 1211, 1212, 1213, 1214, 1218, 1220};
