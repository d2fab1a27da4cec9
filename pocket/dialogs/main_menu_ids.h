// Template and control identifiers of the main menu and the checklist dialogs.
#pragma once

inline constexpr unsigned kIddMainMenu = 185;
inline constexpr int IDC_MENU_BUTTON0 = 1200;  // the nine buttons: 1200..1208
inline constexpr int IDC_MENU_PREVIOUS = 1040;  // "<<<"
inline constexpr int IDC_MENU_NEXT = 1039;      // ">>>"
inline constexpr int IDC_MENU_TITLE = 1275;     // "Menu #n"

inline constexpr unsigned kIddChecklist = 205;
inline constexpr int IDC_CHECKLIST_ITEM = 1261;
inline constexpr int IDC_CHECKLIST_LINK = 4;   // "..."
inline constexpr int IDC_CHECKLIST_BACK = 5;
inline constexpr int IDC_CHECKLIST_LATER = 3;

inline constexpr unsigned kIddSelectChecklist = 172;
inline constexpr int IDC_CHECKLIST_LIST = 1230;
inline constexpr int IDC_CHECKLIST_HEADING = 1262;  // "Select checklist"
