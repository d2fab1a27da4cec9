#include "progress_dialog.h"

#include "error_reporter.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/window_api.h"

namespace {

// One flag for the whole library: set by the Cancel button, cleared when a dialog opens.
bool gCancelled = false;

const DialogTemplate& Template() {
  static const DialogTemplate tmpl{
      WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
      0,
      0,
      186,
      46,
      L"Transferring ",
      {{PROGRESS_CLASS, L"", kProgressBarId, WS_VISIBLE | WS_BORDER, 10, 10, 165, 10},
       {WC_BUTTON, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 65, 25, 50, 14}},
      0,
      L"MS Sans Serif",
      8};
  return tmpl;
}

INT_PTR ProgressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND parent = GetParent(dialog);
      RECT outer{};
      if (parent)
        GetWindowRect(parent, &outer);
      else
        GetWindowRect(GetDesktopWindow(), &outer);
      RECT own{};
      GetWindowRect(dialog, &own);
      int w = own.right - own.left;
      int h = own.bottom - own.top;
      int left = outer.left + ((outer.right - outer.left) - w) / 2;
      int top = outer.top + ((outer.bottom - outer.top) - h) / 2;
      SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (reinterpret_cast<HWND>(wParam) != cancel) {
        SetFocus(cancel);
        return FALSE;
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        gCancelled = true;
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

ProgressDialog::ProgressDialog() { gCancelled = false; }

ProgressDialog::~ProgressDialog() {
  if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
}

bool ProgressDialog::Cancelled() { return gCancelled; }

bool ProgressDialog::Create(const std::string& title, HWND parent) {
  if (quiet_) return true;
  if (!parent) parent = ReportOwner();
  if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
  dialog_ = CreateDialogIndirectParam(nullptr, &Template(), parent, &ProgressProc, 0);
  if (!dialog_) return false;
  if (parent) EnableWindow(parent, FALSE);
  std::wstring wide(title.begin(), title.end());
  SetWindowText(dialog_, wide.c_str());
  ShowWindow(dialog_, SW_SHOW);
  gCancelled = false;
  return true;
}

bool ProgressDialog::Update(int position) {
  if (quiet_) return true;
  if (dialog_) SendDlgItemMessage(dialog_, kProgressBarId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Not ours to take: leave it for the host's own loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (dialog_ && IsDialogMessage(dialog_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return !gCancelled;
}

bool ProgressDialog::Destroy(HWND window) {
  if (quiet_) return true;
  if (!window) window = ReportOwner();
  if (window) EnableWindow(window, TRUE);
  if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
  dialog_ = nullptr;
  return !gCancelled;
}
