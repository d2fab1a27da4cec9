// Tooltips and cursors. A tooltip control shows a tool's text in a small window near the
// stylus once it has rested over the tool; the owner relays its mouse messages to it
// (TTM_RELAYEVENT). The cursor is state the host may show; the wait cursor marks busy spells.
#pragma once

#include "ui/window_api.h"

#define TOOLTIPS_CLASS L"tooltips_class32"

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_POP (WM_USER + 28)
#define TTM_ADDTOOL (WM_USER + 50)
#define TTM_DELTOOL (WM_USER + 51)
#define TTM_NEWTOOLRECT (WM_USER + 52)
#define TTM_UPDATETIPTEXT (WM_USER + 57)

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

// A tool whose text the owner gives when asked; not used by the programs, refused as text.
#define LPSTR_TEXTCALLBACK_TIP (reinterpret_cast<LPTSTR>(static_cast<LONG_PTR>(-1)))

struct TOOLINFO {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPTSTR lpszText;
  LPARAM lParam;
};
typedef TOOLINFO* LPTOOLINFO;

// ---- Cursors -----------------------------------------------------------------------------
#ifndef WM_SETCURSOR
#define WM_SETCURSOR 0x0020
#endif
#define IDC_ARROW (reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(32512)))
#define IDC_WAIT (reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(32514)))
#define IDC_APPSTARTING (reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(32650)))

// The system cursors only; a program cursor resource gives null.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
// Makes `cursor` the current one (null hides it); answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace platform::ui {
// True while the current cursor is the wait (or app-starting) cursor.
bool IsWaitCursorShown();
}  // namespace platform::ui
