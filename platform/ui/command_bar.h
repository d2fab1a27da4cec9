// The command bar: a strip along the bottom of its parent's client area (the pocket's
// place for it) that carries a menu bar (the top-level popups of a menu resource, each a
// button that opens its popup menu upwards), toolbar buttons with enabled, checked and
// pressed states, and adornments (a close button, an OK button) at its right end.
//
// A tap on an enabled toolbar button sends WM_COMMAND (id, BN_CLICKED) to the parent; a
// command chosen from a menu is posted as WM_COMMAND to the parent; the close adornment
// posts WM_CLOSE to the parent's top-level window, the OK adornment sends IDOK.
#pragma once

#include <vector>

#include "ui/menu.h"
#include "ui/window_api.h"

#define WC_COMMANDBAR L"command_bar"
#define CMDBAR_HEIGHT 26
#define CMDBAR_HELP 0x0001
#define CMDBAR_OK 0x0002

// Toolbar button states and styles.
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTYLE_BUTTON 0x00
#define TBSTYLE_SEP 0x01
#define TBSTYLE_CHECK 0x02

// Toolbar messages. All that name a button by command answer FALSE (0) for a command the
// bar does not hold; TB_GETSTATE answers -1.
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBUTTONS (WM_USER + 20)
#define TB_BUTTONCOUNT (WM_USER + 24)

struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  DWORD_PTR dwData;
  INT_PTR iString;  // the button's label (LPCTSTR), shown as its face
};
typedef TBBUTTON* LPTBBUTTON;

// Creates the bar as a visible child of `parent` with identifier `id`.
HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id);
// Adds the menu bar of menu resource `menuId` at button position `position` (the bar keeps
// the menu and destroys it with itself). FALSE when there is no such menu.
BOOL CommandBar_InsertMenubar(HWND bar, HINSTANCE instance, WORD menuId, WORD position);
// The bar's menu (null when it has none).
HMENU CommandBar_GetMenu(HWND bar, int position);
BOOL CommandBar_AddAdornments(HWND bar, DWORD flags, DWORD reserved);
BOOL CommandBar_AddButtons(HWND bar, UINT count, const TBBUTTON* buttons);
BOOL CommandBar_Show(HWND bar, BOOL show);
BOOL CommandBar_IsVisible(HWND bar);
int CommandBar_Height(HWND bar);
void CommandBar_Destroy(HWND bar);

namespace platform::ui {

// A toolbar resource: its buttons' commands in order (0 = a separator) with the label each
// shows.
struct ToolBarTemplateButton {
  UINT id = 0;
  LPCTSTR label = nullptr;
};
void RegisterToolBarTemplate(UINT id, std::vector<ToolBarTemplateButton> buttons);
const std::vector<ToolBarTemplateButton>* FindToolBarTemplate(UINT id);

// Adds the buttons of toolbar resource `toolBarId` to the bar; FALSE when there is none.
BOOL CommandBarLoadToolBar(HWND bar, UINT toolBarId);

LRESULT CommandBarProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace platform::ui
