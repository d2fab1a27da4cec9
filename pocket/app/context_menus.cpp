#include "pocket/app/context_menus.h"

#include "ui/menu.h"

namespace {

using platform::ui::MenuTemplateItem;

void RegisterOnce() {
  static const bool registered = [] {
    platform::ui::RegisterMenuTemplate(
        kTaskEditMenu,
        {{nullptr, 0, MF_POPUP,
          {{L"WP insert", 32814},
           {L"Delete WP", 32802},
           {L"WP lock", 32835},
           {nullptr, 0, MF_SEPARATOR},
           {L"WP from list", 32827},
           {L"Config WP", 32828},
           {nullptr, 0, MF_SEPARATOR},
           {L"CP", 0, MF_POPUP, {{L"Insert CP", 32815}, {L"CP from list", 32830}}},
           {L"Task", 0, MF_POPUP, {{L"Invert", 32816}, {L"Delete", 32817}, {L"Open", 32818}, {L"Close", 32819}}},
           {L"Optimization", 0, MF_POPUP,
            {{L"DMSt triangle", 32822}, {L"DMSt Yo-yo", 32823}, {L"OLC Yo-yo", 32824}}}}}});
    platform::ui::RegisterMenuTemplate(
        kProfileMenu, {{nullptr, 0, MF_POPUP,
                        {{L"Soaring begins", 32807},
                         {L"Soaring ends", 32810},
                         {nullptr, 0, MF_SEPARATOR},
                         {L"OLC Sprint Start", 32838},
                         {nullptr, 0, MF_SEPARATOR},
                         {L"Reset", 32826}}}});
    return true;
  }();
  (void)registered;
}

}  // namespace

UINT RunContextMenu(int menu, POINT at, BOOL locked, BOOL noPoints) {
  RegisterOnce();
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(menu));
  if (bar == nullptr) return 0;
  HMENU popup = GetSubMenu(bar, 0);
  UINT command = 0;
  if (popup != nullptr) {
    if (menu == kTaskEditMenu) {
      CheckMenuItem(popup, 32835, MF_BYCOMMAND | (locked ? MF_CHECKED : MF_UNCHECKED));
      EnableMenuItem(popup, 32828, MF_BYCOMMAND | (noPoints ? MF_GRAYED : MF_ENABLED));
    }
    command = static_cast<UINT>(TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y, 0,
                                               nullptr, nullptr));
  }
  DestroyMenu(bar);
  return command;
}
