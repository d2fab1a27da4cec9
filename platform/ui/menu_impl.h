// The menu objects behind HMENU, shared by the menu calls, the popup menu and the command
// bar's menu buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/menu.h"

namespace platform::ui {

struct MenuItem {
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
  UINT id = 0;
  HMENU submenu = nullptr;
  std::wstring text;
};

struct MenuObject {
  bool popup = false;
  std::vector<MenuItem> items;
};

// The menu, or null for a handle that names none.
std::shared_ptr<MenuObject> MenuOf(HMENU menu);

}  // namespace platform::ui
