// Helpers shared by the built-in controls.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/window_impl.h"

namespace platform::ui {

// The font set with WM_SETFONT, or the default GUI font.
HFONT FontOf(HWND control);
// Asks the parent for colours (WM_CTLCOLOR*) and returns the background brush to use.
HBRUSH PrepareColours(HWND control, HDC dc, UINT ctlColorMessage);
// WM_COMMAND to the parent with the control's identifier and a notification code.
void NotifyParent(HWND control, WORD code);
std::wstring TextOf(HWND control);
DWORD StyleOf(HWND control);
// Draws text in the control's font; `format` as DrawText.
void DrawControlText(HWND control, HDC dc, const std::wstring& text, RECT r, UINT format,
                     COLORREF colour);
// Height of one text line in the control's font.
int LineHeightOf(HWND control);

// Window procedures of the classes.
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT HeaderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolTipProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace platform::ui
