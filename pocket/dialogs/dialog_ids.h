// Template and control identifiers of the glide computer's utility dialogs.
#pragma once

inline constexpr unsigned kIddStartup = 164;
inline constexpr unsigned kIddProgress = 165;
inline constexpr unsigned kIddResetDefaults = 166;

// Start-up window: the version line and one count per loading step.
inline constexpr int IDC_STARTUP_VERSION = 1080;
inline constexpr int IDC_STARTUP_COUNT0 = 1081;  // airports; 1082 turnpoints, 1083 airspaces, 1084 fixes
inline constexpr int kStartupSteps = 4;

// Progress window.
inline constexpr int IDC_PROGRESS_BAR = 1092;
inline constexpr int IDC_PROGRESS_TEXT = 1093;

// Reset-defaults dialog.
inline constexpr int IDC_RESET_INTRO = 1293;
inline constexpr int IDC_RESET_MENUS = 1298;
inline constexpr int IDC_RESET_KEYS = 1299;
inline constexpr int IDC_RESET_CORNERS = 1300;
inline constexpr int IDC_RESET_ONLY_EMPTY = 1301;
inline constexpr int IDC_RESET_HX4700 = 1302;
inline constexpr int IDC_RESET_THUMBS = 1303;
inline constexpr int IDC_RESET_ZOOM = 1304;
