// Dialogs built from templates held as C++ data, in dialog units. The pocket's base units
// make an 86 x 110 page fill the 240 x 320 screen: one horizontal unit is 240/86 pixels,
// one vertical unit 320/110.
//
// Modal dialogs run their own message loop (nested inside any loop already running); the
// owner is disabled meanwhile. WM_QUIT ends every modal loop with IDCANCEL (-1 if the
// dialog never opened) and stays queued for the loops outside.
#pragma once

#include <functional>
#include <vector>

#include "ui/window_api.h"

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define MAKEINTRESOURCE(i) (reinterpret_cast<LPTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

// Dialog styles.
#define DS_ABSALIGN 0x01L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define DWL_DLGPROC 4
#define DWL_USER 8

// Built-in window class names.
#define WC_BUTTON L"BUTTON"
#define WC_STATIC L"STATIC"
#define WC_EDIT L"EDIT"
#define WC_LISTBOX L"LISTBOX"
#define WC_COMBOBOX L"COMBOBOX"
#define PROGRESS_CLASS L"msctls_progress32"
#define UPDOWN_CLASS L"msctls_updown32"
#define WC_DIALOG L"#32770"

struct DialogItemTemplate {
  LPCTSTR className;  // WC_BUTTON, WC_STATIC... or a registered class
  LPCTSTR text;
  int id;
  DWORD style;  // WS_CHILD is implied; WS_VISIBLE is not
  short x, y, cx, cy;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  DWORD style;
  short x, y, cx, cy;
  LPCTSTR caption;
  std::vector<DialogItemTemplate> items;
  DWORD exStyle = 0;
  LPCTSTR fontName = nullptr;  // with DS_SETFONT
  WORD fontPoints = 0;
};

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBox(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM param);
HWND CreateDialogParam(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

namespace platform::ui {

// Dialog resources: templates registered by identifier (the resource script as data).
void RegisterDialogTemplate(UINT id, const DialogTemplate& tmpl);
const DialogTemplate* FindDialogTemplate(LPCTSTR name);

// Pixels per dialog unit, as a page of `units` fills `pixels` (86 x 110 on 240 x 320 unless
// changed; the desktop tools use their own).
void SetDialogPage(SIZE units, SIZE pixels);

// Called with every message a modal loop takes before it is dispatched; returning true
// means it was handled (the framework's PreTranslateMessage goes in here).
void SetMessageFilter(std::function<bool(MSG*)> filter);
bool CallMessageFilter(MSG* msg);

// Runs a modal loop until EndDialog is called for `dialog` (or WM_QUIT arrives).
INT_PTR RunModalLoop(HWND dialog);
// True while a modal loop of that dialog runs.
bool IsInModalLoop(HWND dialog);
// The dialog whose modal loop the calling thread runs innermost (a message box is one);
// null when the thread runs no modal loop.
HWND InnermostModalDialog();
// Ends the calling thread's modal dialogs one a call, as a program being stopped must: the
// dialog in front is asked to close (WM_CLOSE, as a user closing it would); one still in
// front at the next call (a question without Cancel ignores WM_CLOSE) is ended unanswered,
// with IDCANCEL, neither Yes nor No. `asked` keeps the dialog asked last between calls.
// False when the thread runs no modal loop.
bool CloseDialogInFront(HWND& asked);
// The window in front of `owner`'s top-level window: the innermost modal dialog still open
// on the calling thread that it owns, directly or through other windows (the dialog that
// asks a question while it runs over the main window); the top-level window itself when no
// such dialog runs. A box given to it as owner disables what the user sees, so nothing
// beneath the box takes a tap or a key.
HWND ModalWindowInFrontOf(HWND owner);

}  // namespace platform::ui
