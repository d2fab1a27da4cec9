// Pieces of the settings pages' templates: the bottom row (Esc, the page button, OK) and
// the usual control styles. Dialog units: the 86 x 110 page fills the 240 x 320 screen.
#pragma once
#include "ui/dialog.h"

namespace settings_layout {

inline constexpr DWORD kPage = WS_POPUP | WS_VISIBLE | DS_ABSALIGN;
inline constexpr DWORD kStatic = SS_LEFT | WS_VISIBLE;
inline constexpr DWORD kValue = SS_RIGHT | SS_NOTIFY | WS_VISIBLE;
inline constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

inline DialogItemTemplate Label(LPCWSTR text, int id, short x, short y, short w, short h = 9) {
  return {WC_STATIC, text, id, kStatic, x, y, w, h};
}
// The label of a value field: its taps choose the field as the value's do.
inline DialogItemTemplate FieldLabel(LPCWSTR text, int id, short x, short y, short w, short h = 9) {
  return {WC_STATIC, text, id, kStatic | SS_NOTIFY, x, y, w, h};
}
inline DialogItemTemplate Check(LPCWSTR text, int id, short x, short y, short w, short h = 10) {
  return {WC_BUTTON, text, id, kCheck, x, y, w, h};
}
inline DialogItemTemplate DropList(int id, short x, short y, short w, short h = 60, DWORD extra = 0) {
  return {WC_COMBOBOX, L"", id, kDropList | extra, x, y, w, h};
}
inline DialogItemTemplate Push(LPCWSTR text, int id, short x, short y, short w, short h = 12) {
  return {WC_BUTTON, text, id, kPush, x, y, w, h};
}
// Esc bottom left, the page button between, OK bottom right.
inline DialogItemTemplate EscButton() { return Push(L"Esc", IDCANCEL, 2, 96, 24, 12); }
inline DialogItemTemplate PageButton(LPCWSTR text) { return Push(text, 4, 28, 96, 30, 12); }
inline DialogItemTemplate OkButton() {
  return {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 60, 96, 24, 12};
}
// The four step buttons above the bottom row: "-", "+", "- -", "+ +".
inline DialogItemTemplate StepPush(int n) {
  static constexpr LPCWSTR kTexts[4] = {L"-", L"+", L"- -", L"+ +"};
  static constexpr short kX[4] = {23, 44, 2, 65};
  return Push(kTexts[n], 1094 + n, kX[n], 82, 19, 12);
}

}  // namespace settings_layout
