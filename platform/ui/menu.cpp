// Menu objects and menu resources. Handles name entries of one process-wide table and are
// never reused, so a stale handle is refused rather than reaching another menu.
#include "ui/menu.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/last_error.h"
#include "ui/menu_impl.h"

namespace platform::ui {
namespace {

std::mutex gMenusLock;
std::map<HMENU, std::shared_ptr<MenuObject>>& Menus() {
  static std::map<HMENU, std::shared_ptr<MenuObject>> menus;
  return menus;
}
uintptr_t gNextMenu = 0x10000;

std::mutex gTemplatesLock;
std::map<UINT, std::vector<MenuTemplateItem>>& MenuTemplates() {
  static std::map<UINT, std::vector<MenuTemplateItem>> templates;
  return templates;
}

HMENU NewMenu(bool popup) {
  std::lock_guard<std::mutex> lock(gMenusLock);
  auto h = reinterpret_cast<HMENU>(gNextMenu);
  gNextMenu += 4;
  auto m = std::make_shared<MenuObject>();
  m->popup = popup;
  Menus()[h] = m;
  return h;
}

// The item named by position or command; by command the submenus are searched as well.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags, int depth = 0) {
  auto m = MenuOf(menu);
  if (!m || depth > 16) return nullptr;
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  for (auto& i : m->items)
    if (!(i.flags & (MF_POPUP | MF_SEPARATOR)) && i.id == item) return &i;
  for (auto& i : m->items)
    if (i.flags & MF_POPUP)
      if (MenuItem* found = FindItem(i.submenu, item, flags, depth + 1)) return found;
  return nullptr;
}

HMENU Build(const std::vector<MenuTemplateItem>& items, bool popup) {
  HMENU menu = NewMenu(popup);
  for (const auto& t : items) {
    if (t.flags & MF_POPUP)
      AppendMenu(menu, t.flags, reinterpret_cast<UINT_PTR>(Build(t.items, true)), t.text);
    else
      AppendMenu(menu, t.flags, t.id, t.text);
  }
  return menu;
}

}  // namespace

std::shared_ptr<MenuObject> MenuOf(HMENU menu) {
  std::lock_guard<std::mutex> lock(gMenusLock);
  auto it = Menus().find(menu);
  return it == Menus().end() ? nullptr : it->second;
}

void RegisterMenuTemplate(UINT id, std::vector<MenuTemplateItem> items) {
  std::lock_guard<std::mutex> lock(gTemplatesLock);
  MenuTemplates()[id] = std::move(items);
}

}  // namespace platform::ui

using namespace platform::ui;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU menu) { return MenuOf(menu) != nullptr; }

BOOL DestroyMenu(HMENU menu) {
  std::shared_ptr<MenuObject> m;
  {
    std::lock_guard<std::mutex> lock(gMenusLock);
    auto it = Menus().find(menu);
    if (it == Menus().end()) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    m = it->second;
    Menus().erase(it);
  }
  for (auto& i : m->items)
    if (i.flags & MF_POPUP) DestroyMenu(i.submenu);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  auto m = MenuOf(menu);
  if (!m || ((flags & MF_POPUP) && !MenuOf(reinterpret_cast<HMENU>(idOrPopup)))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem item;
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP) item.submenu = reinterpret_cast<HMENU>(idOrPopup);
  else item.id = static_cast<UINT>(idOrPopup);
  if (text && !(flags & MF_SEPARATOR)) item.text = text;
  m->items.push_back(std::move(item));
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto m = MenuOf(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  const MenuItem& i = m->items[static_cast<size_t>(position)];
  return (i.flags & MF_POPUP) ? i.submenu : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  auto m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto m = MenuOf(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& i = m->items[static_cast<size_t>(position)];
  return (i.flags & MF_POPUP) ? static_cast<UINT>(-1) : i.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = FindItem(menu, item, flags);
  if (!i) return static_cast<UINT>(-1);
  return i->flags;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags) {
  MenuItem* i = FindItem(menu, item, flags);
  if (!i) return 0;
  int n = static_cast<int>(i->text.size());
  if (!buffer || maxCount <= 0) return n;
  n = std::min(n, maxCount - 1);
  std::wmemcpy(buffer, i->text.c_str(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* i = FindItem(menu, item, check);
  if (!i) return static_cast<DWORD>(-1);
  DWORD previous = i->flags & MF_CHECKED;
  i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* i = FindItem(menu, item, enable);
  if (!i) return -1;
  BOOL previous = static_cast<BOOL>(i->flags & (MF_GRAYED | MF_DISABLED));
  i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

HMENU LoadMenu(HINSTANCE, LPCTSTR name) {
  std::vector<MenuTemplateItem> items;
  {
    std::lock_guard<std::mutex> lock(gTemplatesLock);
    auto it = IS_INTRESOURCE(name)
                  ? MenuTemplates().find(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)))
                  : MenuTemplates().end();
    if (it == MenuTemplates().end()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    items = it->second;
  }
  return Build(items, false);
}
