// What every full-screen page with value fields shares: its run results and the ids of its
// page button and its four step buttons.
#pragma once

// Run results of a page: Esc, OK, or the page button (the next page of a cycle follows).
inline constexpr int kPageEsc = 0;
inline constexpr int kPageOk = 1;
inline constexpr int kPageNext = 2;

inline constexpr int IDC_PAGE_NEXT = 4;
inline constexpr int IDC_STEP_MINUS = 1094;   // "-"
inline constexpr int IDC_STEP_PLUS = 1095;    // "+"
inline constexpr int IDC_STEP_MINUS2 = 1096;  // "- -"
inline constexpr int IDC_STEP_PLUS2 = 1097;   // "+ +"
