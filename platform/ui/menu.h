// Menus: menu objects built in code or from menu resources registered as C++ data, their
// check and grey states, and the popup menu that TrackPopupMenu runs modally.
//
// A popup menu opens at a screen point and takes every tap until it closes: a tap on an
// item that opens a submenu shows that submenu beside it, a tap on an enabled command
// chooses it, a tap outside every open level closes the menu with nothing chosen. Keys:
// Up/Down move the highlight, Right or Enter opens a submenu, Enter chooses, Left and
// Escape close the innermost level.
#pragma once

#include <utility>
#include <vector>

#include "ui/resources.h"
#include "ui/window_api.h"

// Item flags (AppendMenu, the templates) and states.
#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_UNCHECKED 0x0000
#define MF_BYCOMMAND 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800

// TrackPopupMenu flags.
#define TPM_LEFTALIGN 0x0000
#define TPM_TOPALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

#define ERROR_INVALID_MENU_HANDLE 1401
#define ERROR_MENU_ITEM_NOT_FOUND 1456

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every submenu it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// `idOrPopup` is the command, or the submenu's handle with MF_POPUP.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// The command of the item at `position`; -1 (as UINT) for a submenu or no item.
UINT GetMenuItemID(HMENU menu, int position);
// MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP and MF_SEPARATOR of an item; -1 (as UINT)
// when there is no such item. By command, submenus are searched too.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags);
// The previous check state (MF_CHECKED or MF_UNCHECKED); -1 (as DWORD) for no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED); -1 (as BOOL) for no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// A new menu from a registered menu resource; null (ERROR_RESOURCE_NAME_NOT_FOUND) when
// there is none.
HMENU LoadMenu(HINSTANCE instance, LPCTSTR name);

// Runs the popup menu at screen point (x, y). With TPM_RETURNCMD answers the chosen command
// (0 when none); otherwise posts WM_COMMAND with it to `owner` and answers TRUE. FALSE for a
// bad menu handle (ERROR_INVALID_MENU_HANDLE) or when a menu is already being tracked.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* ignored);

namespace platform::ui {

// One item of a menu resource: a command (`id`), a separator (MF_SEPARATOR) or a submenu
// (MF_POPUP with `items`).
struct MenuTemplateItem {
  MenuTemplateItem(LPCTSTR text, UINT id, UINT flags = MF_STRING, std::vector<MenuTemplateItem> items = {})
      : text(text), id(id), flags(flags), items(std::move(items)) {}
  LPCTSTR text = nullptr;
  UINT id = 0;
  UINT flags = MF_STRING;
  std::vector<MenuTemplateItem> items;
};

void RegisterMenuTemplate(UINT id, std::vector<MenuTemplateItem> items);

// Whether a popup menu is open on this thread (its windows are up).
bool IsTrackingPopupMenu();
// The window of the innermost open level of the popup menu open on this thread (it lies in
// front of every other window without being the foreground window); null when none is open.
HWND PopupMenuInFront();

}  // namespace platform::ui
