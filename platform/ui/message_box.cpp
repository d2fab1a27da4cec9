// Message boxes as modal dialogs: a title band with the caption, an icon, the wrapped text
// and a centred row of buttons.
#include "ui/message_box.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <mutex>

#include "ui/control_common.h"

namespace platform::ui {
namespace {

std::mutex gLock;
std::deque<int> gAnswers;
std::function<int(UINT, const std::wstring&)> gFallback;
std::vector<ShownMessageBox> gShown;

struct Box {
  std::wstring text;
  std::wstring caption;
  UINT type;
  std::vector<std::pair<int, const wchar_t*>> buttons;
};

const int kWidth = 220;
const int kTitle = 18;
const int kIcon = 32;
const int kMargin = 8;
const int kButtonW = 56;
const int kButtonH = 22;

std::vector<std::pair<int, const wchar_t*>> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, L"Abort"}, {IDRETRY, L"Retry"}, {IDIGNORE, L"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, L"Yes"}, {IDNO, L"No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO: return {{IDYES, L"Yes"}, {IDNO, L"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, L"Retry"}, {IDCANCEL, L"Cancel"}};
  }
  return {{IDOK, L"OK"}};
}

void DrawIcon(HDC dc, UINT type, int x, int y) {
  UINT icon = type & MB_ICONMASK;
  if (!icon) return;
  COLORREF fill = icon == MB_ICONHAND ? RGB(200, 0, 0)
                  : icon == MB_ICONEXCLAMATION ? RGB(230, 190, 0) : RGB(0, 70, 200);
  const wchar_t* mark = icon == MB_ICONHAND ? L"X" : icon == MB_ICONQUESTION ? L"?"
                        : icon == MB_ICONEXCLAMATION ? L"!" : L"i";
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  if (icon == MB_ICONEXCLAMATION) {
    POINT tri[3] = {{x + kIcon / 2, y}, {x + kIcon, y + kIcon - 2}, {x, y + kIcon - 2}};
    Polygon(dc, tri, 3);
  } else {
    Ellipse(dc, x, y, x + kIcon, y + kIcon);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  RECT r{x, y + 2, x + kIcon, y + kIcon};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
  DrawText(dc, mark, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<Box*>(GetWindowLongPtr(dialog, DWL_USER));
  switch (message) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<Box*>(lParam);
      SetWindowLongPtr(dialog, DWL_USER, lParam);
      bool icon = (box->type & MB_ICONMASK) != 0;
      int textLeft = kMargin + (icon ? kIcon + kMargin : 0);
      int textWidth = kWidth - textLeft - kMargin;
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      RECT calc{0, 0, textWidth, 0};
      DrawText(dc, box->text.c_str(), -1, &calc, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
      SelectObject(dc, old);
      DeleteDC(dc);
      int textHeight = std::max<int>(calc.bottom, icon ? kIcon : 0);
      int height = kTitle + kMargin + textHeight + kMargin + kButtonH + kMargin + 2;
      int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
      MoveWindow(dialog, (sw - kWidth) / 2, (sh - height) / 2, kWidth, height, FALSE);
      CreateWindow(WC_STATIC, box->text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                   textLeft, kTitle + kMargin, textWidth, textHeight, dialog,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(0xFFFF)), nullptr, nullptr);
      int n = static_cast<int>(box->buttons.size());
      int rowWidth = n * kButtonW + (n - 1) * kMargin;
      int x = (kWidth - 2 - rowWidth) / 2;
      int def = std::min(static_cast<int>((box->type & MB_DEFMASK) >> 8), n - 1);
      HWND focus = nullptr;
      for (int i = 0; i < n; ++i) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND b = CreateWindow(WC_BUTTON, box->buttons[static_cast<size_t>(i)].second, style,
                              x + i * (kButtonW + kMargin), height - 2 - kMargin - kButtonH, kButtonW,
                              kButtonH, dialog,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(box->buttons[static_cast<size_t>(i)].first)),
                              nullptr, nullptr);
        if (i == def) {
          focus = b;
          SendMessage(dialog, DM_SETDEFID, box->buttons[static_cast<size_t>(i)].first, 0);
        }
      }
      SetFocus(focus);
      return FALSE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      RECT r;
      GetClientRect(dialog, &r);
      RECT band{0, 0, r.right, kTitle};
      FillRect(dc, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
      HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
      band.left += 4;
      DrawText(dc, box->caption.c_str(), -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, old);
      DrawIcon(dc, box->type, kMargin, kTitle + kMargin);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      bool known = std::any_of(box->buttons.begin(), box->buttons.end(),
                               [&](const auto& b) { return b.first == id; });
      // Escape (IDCANCEL) ends a lone OK box; boxes without Cancel ignore it.
      if (!known && id == IDCANCEL && box->buttons.size() == 1) id = IDOK, known = true;
      if (known) EndDialog(dialog, id);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

void PushMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> lock(gLock);
  gAnswers.push_back(answer);
}

void SetMessageBoxFallback(std::function<int(UINT, const std::wstring&)> answer) {
  std::lock_guard<std::mutex> lock(gLock);
  gFallback = std::move(answer);
}

void ClearMessageBoxAnswers() {
  std::lock_guard<std::mutex> lock(gLock);
  gAnswers.clear();
}

std::vector<ShownMessageBox> ShownMessageBoxes() {
  std::lock_guard<std::mutex> lock(gLock);
  return gShown;
}

void ClearShownMessageBoxes() {
  std::lock_guard<std::mutex> lock(gLock);
  gShown.clear();
}

}  // namespace platform::ui

using namespace platform::ui;

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  Box box{text ? text : L"", caption ? caption : L"Error", type, ButtonsOf(type)};
  static const DialogTemplate kTemplate{WS_POPUP | WS_BORDER | DS_MODALFRAME, 0, 0, 80, 40, L"", {}};
  // The box belongs to the window in front (a dialog that asks while it runs over the main
  // window) and disables it: nothing beneath the question takes a tap or a key.
  owner = ModalWindowInFrontOf(owner);
  std::optional<int> scripted;
  std::function<int(UINT, const std::wstring&)> fallback;
  {
    std::lock_guard<std::mutex> lock(gLock);
    if (!gAnswers.empty()) {
      scripted = gAnswers.front();
      gAnswers.pop_front();
    } else {
      fallback = gFallback;
    }
  }
  // Called outside the lock: it may print or look at the shown boxes.
  if (!scripted && fallback) scripted = fallback(type, box.text);
  int answer;
  if (scripted) {
    // Drawn as the user would have seen it, then answered at once.
    HWND dialog = CreateDialogIndirectParam(nullptr, &kTemplate, owner, &BoxProc,
                                            reinterpret_cast<LPARAM>(&box));
    if (!dialog) return 0;
    ShowWindow(dialog, SW_SHOWNA);
    UpdateWindow(dialog);
    DestroyWindow(dialog);
    answer = *scripted;
  } else {
    answer = static_cast<int>(DialogBoxIndirectParam(nullptr, &kTemplate, owner, &BoxProc,
                                                     reinterpret_cast<LPARAM>(&box)));
  }
  std::lock_guard<std::mutex> lock(gLock);
  gShown.push_back(ShownMessageBox{box.text, box.caption, type, answer});
  return answer;
}
