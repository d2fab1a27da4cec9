// The tab control of property sheets: a row of tabs with texts, one of them selected. A tap
// on another tab asks the parent (WM_NOTIFY TCN_SELCHANGING; non-zero keeps the old tab),
// selects it and tells the parent (TCN_SELCHANGE).
#pragma once

#include "ui/window_api.h"

#define WC_TABCONTROL L"SysTabControl32"
#define TCIF_TEXT 0x0001
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_INSERTITEM (TCM_FIRST + 62)
#define TCM_SETITEM (TCM_FIRST + 61)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCN_FIRST (0U - 550U)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

struct TCITEM {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPTSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

namespace platform::ui {
void RegisterTabControlClass();
}
