// Opens one dialog of each control kind in turn. In the window, close each with its OK
// button (or Enter/Escape); headless, each dialog is photographed and closed by the script.
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/host.h"
#include "base/locale_info.h"
#include "mfc/framework.h"
#include "list_pages.h"
#include "sheet_pages.h"
#include "shell_pages.h"

namespace {

enum { IDC_FIRST = 1000 };

DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, text, id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}

DialogItemTemplate OkButton() { return Item(WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 95, 36, 12); }

struct Page {
  const char* name;
  DialogTemplate tmpl;
};

std::vector<Page> Pages() {
  const DWORD page = WS_POPUP | WS_VISIBLE;
  int id = IDC_FIRST;
  std::vector<Page> pages;
  pages.push_back({"static", {page, 0, 0, 86, 110, L"Statics", {
      Item(WC_STATIC, L"Left aligned text that wraps onto a second line", id++, SS_LEFT, 4, 4, 78, 18),
      Item(WC_STATIC, L"Right", id++, SS_RIGHT, 4, 24, 78, 8),
      Item(WC_STATIC, L"Centre", id++, SS_CENTER | WS_BORDER, 4, 34, 78, 10),
      Item(WC_STATIC, L"Tap me (notify)", id++, SS_LEFT | SS_NOTIFY | SS_SUNKEN, 4, 48, 78, 10),
      Item(WC_STATIC, L"No wrap: this line is far too long to fit", id++, SS_LEFTNOWORDWRAP, 4, 62, 78, 8),
      Item(WC_STATIC, L"", 1099, SS_BITMAP | SS_CENTERIMAGE, 4, 72, 78, 20),
      OkButton()}}});
  pages.push_back({"buttons", {page, 0, 0, 86, 110, L"Buttons", {
      Item(WC_BUTTON, L"Push", id++, BS_PUSHBUTTON | WS_TABSTOP, 4, 4, 36, 14),
      Item(WC_BUTTON, L"Default", id++, BS_DEFPUSHBUTTON | WS_TABSTOP, 46, 4, 36, 14),
      Item(WC_BUTTON, L"", 1098, BS_OWNERDRAW, 4, 22, 78, 16),
      Item(WC_BUTTON, L"Two lines of text on one button", id++, BS_PUSHBUTTON | BS_MULTILINE, 4, 42, 78, 20),
      Item(WC_BUTTON, L"Group", id++, BS_GROUPBOX, 4, 66, 78, 26),
      Item(WC_BUTTON, L"Inside", id++, BS_AUTOCHECKBOX, 10, 76, 60, 10),
      OkButton()}}});
  pages.push_back({"checks", {page, 0, 0, 86, 110, L"Checks", {
      Item(WC_BUTTON, L"Auto check", 1200, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 4, 78, 10),
      Item(WC_BUTTON, L"Three-state", 1201, BS_AUTO3STATE | WS_TABSTOP, 4, 16, 78, 10),
      Item(WC_BUTTON, L"&North", 1202, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 32, 38, 10),
      Item(WC_BUTTON, L"South", 1203, BS_AUTORADIOBUTTON, 44, 32, 38, 10),
      Item(WC_BUTTON, L"East", 1204, BS_AUTORADIOBUTTON, 4, 44, 38, 10),
      Item(WC_BUTTON, L"West", 1205, BS_AUTORADIOBUTTON, 44, 44, 38, 10),
      Item(WC_BUTTON, L"Left text", 1206, BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_GROUP, 4, 58, 78, 10),
      OkButton()}}});
  pages.push_back({"edit", {page, 0, 0, 86, 110, L"Edits", {
      Item(WC_EDIT, L"Single line", 1300, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 4, 78, 11),
      Item(WC_EDIT, L"Read-only", 1301, ES_READONLY | WS_BORDER, 4, 18, 78, 11),
      Item(WC_EDIT, L"", 1302, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 4, 32, 78, 58),
      OkButton()}}});
  pages.push_back({"listbox", {page, 0, 0, 86, 110, L"Lists", {
      Item(WC_LISTBOX, L"", 1400, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 4, 4, 78, 40),
      Item(WC_LISTBOX, L"", 1401, LBS_MULTIPLESEL | LBS_SORT | WS_BORDER, 4, 48, 78, 40),
      OkButton()}}});
  pages.push_back({"combo", {page, 0, 0, 86, 110, L"Combo", {
      Item(WC_STATIC, L"Glider", IDC_STATIC, SS_LEFT, 4, 6, 30, 8),
      Item(WC_COMBOBOX, L"", 1500, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 34, 4, 48, 60),
      OkButton()}}});
  pages.push_back({"progress", {page, 0, 0, 86, 110, L"Progress", {
      Item(WC_STATIC, L"Please wait", IDC_STATIC, SS_CENTER, 4, 20, 78, 8),
      Item(PROGRESS_CLASS, L"", 1600, 0, 4, 32, 78, 10),
      Item(WC_EDIT, L"5", 1601, ES_NUMBER | WS_BORDER, 4, 50, 40, 11),
      Item(UPDOWN_CLASS, L"", 1602, UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 44, 50, 10, 11),
      OkButton()}}});
  for (auto& p : ListPages()) pages.push_back({p.first, p.second});
  pages.push_back({"richedit", {page, 0, 0, 86, 110, L"Rich edit", {
      Item(WC_STATIC, L"Licence", IDC_STATIC, SS_LEFT, 4, 4, 78, 8),
      Item(RICHEDIT_CLASS, L"", 1700, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 4, 14, 78, 76),
      OkButton()}}});
  pages.push_back({"datetime", {page, 0, 0, 86, 110, L"Date", {
      Item(WC_STATIC, L"", 1710, SS_LEFT | WS_BORDER, 4, 4, 78, 44),
      OkButton()}}});
  return pages;
}

// The licence text as the installer's page streams it in.
DWORD ReadDemoRtf(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* done) {
  auto* rest = reinterpret_cast<std::string*>(cookie);
  *done = static_cast<LONG>(std::min<size_t>(rest->size(), static_cast<size_t>(cb)));
  std::copy_n(rest->data(), *done, buffer);
  rest->erase(0, static_cast<size_t>(*done));
  return 0;
}

class CDemoDlg : public CDialog {
 public:
  explicit CDemoDlg(const DialogTemplate* t) : CDialog(t, nullptr) {}
  CBitmap picture;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (HWND h = ::GetDlgItem(m_hWnd, 1099)) {
      // A small picture drawn into a bitmap.
      CClientDC screen(this);
      picture.CreateCompatibleBitmap(&screen, 60, 20);
      CDC mem;
      mem.CreateCompatibleDC(&screen);
      CBitmap* old = mem.SelectObject(&picture);
      mem.FillSolidRect(0, 0, 60, 20, RGB(0, 120, 200));
      mem.FillSolidRect(20, 5, 20, 10, RGB(255, 220, 0));
      mem.SelectObject(old);
      ::SendMessage(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.m_hObject));
    }
    if (HWND h = ::GetDlgItem(m_hWnd, 1302))
      ::SetWindowText(h, L"A multi-line read-only edit.\r\nIt wraps long lines at spaces and scrolls by lines.\r\nThird line.\r\nFourth.\r\nFifth.\r\nSixth.");
    for (int id : {1400, 1401})
      if (HWND h = ::GetDlgItem(m_hWnd, id))
        for (LPCTSTR s : {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo", L"Foxtrot", L"Golf"})
          ::SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(1400, LB_SETCURSEL, 2);
    SendDlgItemMessage(1401, LB_SETSEL, TRUE, 1);
    SendDlgItemMessage(1401, LB_SETSEL, TRUE, 3);
    if (HWND h = ::GetDlgItem(m_hWnd, 1500)) {
      for (LPCTSTR s : {L"LS4", L"ASW20", L"Discus", L"Ventus"}) ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      ::SendMessage(h, CB_SETCURSEL, 1, 0);
    }
    if (HWND h = ::GetDlgItem(m_hWnd, 1700)) {
      std::string rtf =
          "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\fs24\\b Lizenzvertrag\\b0\\par\\fs16 "
          "Bitte lesen Sie diesen Vertrag {\\i sorgf\\'e4ltig}.\\line Zweite Zeile.\\par "
          "Die Software wird ohne Gew\\'e4hr geliefert. Wer sie nutzt, fliegt auf eigene Verantwortung "
          "und pr\\'fcft jede Angabe selbst.\\par}";
      EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&rtf), 0, &ReadDemoRtf};
      ::SendMessage(h, EM_SETTARGETDEVICE, 0, 0);
      ::SendMessage(h, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
      ::SendMessage(h, EM_SETREADONLY, TRUE, 0);
    }
    if (HWND h = ::GetDlgItem(m_hWnd, 1710)) {
      // A file time as a file list shows it, with the locale's day and month names.
      SYSTEMTIME st{2026, 3, 0, 5, 14, 30, 0, 0};
      FILETIME local, utc;
      ::SystemTimeToFileTime(&st, &local);
      ::LocalFileTimeToFileTime(&local, &utc);
      COleDateTime t(utc);
      wchar_t day[40] = {}, month[40] = {};
      ::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 + (t.GetDayOfWeek() + 5) % 7, day, 40);
      ::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + t.GetMonth() - 1, month, 40);
      wchar_t text[160];
      std::swprintf(text, 160, L"%ls, %d %ls %d\n%02d:%02d:%02d\nday %d of the year", day, t.GetDay(), month,
                    t.GetYear(), t.GetHour(), t.GetMinute(), t.GetSecond(), t.GetDayOfYear());
      ::SetWindowText(h, text);
    }
    SendDlgItemMessage(1600, PBM_SETPOS, 60);
    SendDlgItemMessage(1602, UDM_SETRANGE32, 0, 20);
    SendDlgItemMessage(1602, UDM_SETPOS32, 0, 5);
    CheckDlgButton(1200, BST_CHECKED);
    CheckDlgButton(1201, BST_INDETERMINATE);
    CheckRadioButton(1202, 1205, 1203);
    InitListPage(this);
    return TRUE;
  }

 protected:
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override {
    if (id != 1098) return CDialog::OnDrawItem(id, dis);
    CDC* dc = CDC::FromHandle(dis->hDC);
    bool pressed = dis->itemState & ODS_SELECTED;
    dc->FillSolidRect(&dis->rcItem, pressed ? RGB(0, 0, 128) : RGB(0, 128, 0));
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    CRect r(dis->rcItem);
    dc->DrawText(L"Owner-drawn", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::host::ProgramOptions commandLine("ui_demo");
  platform::host::AddHostOptions(commandLine);
  if (const int exitCode = commandLine.ParseOrExitCode(argc, argv); exitCode >= 0) return exitCode;
  const auto options = platform::host::HostOptionsFrom(commandLine);
  auto pages = Pages();
  std::unique_ptr<platform::host::HeadlessHost> headless;
  std::unique_ptr<platform::host::Host> window;
  if (options.headless) {
    std::filesystem::create_directories(options.screenshots);
    platform::host::HeadlessOptions ho;
    ho.screenshotFolder = options.screenshots;
    headless = std::make_unique<platform::host::HeadlessHost>(ho);
  } else {
    std::string error;
    window = platform::host::Host::Start(options, &error);
    if (!window) {
      std::fprintf(stderr, "ui_demo: %s\n", error.c_str());
      return 1;
    }
  }
  int failures = 0;
  for (const auto& p : pages) {
    if (headless) headless->Script(std::string("screenshot ") + p.name + ".png\nkey 27\n");
    CDemoDlg dlg(&p.tmpl);
    dlg.DoModal();
  }
  failures += RunSheetDemoPages(headless.get(), options.screenshots);
  failures += RunShellDemoPages(headless.get(), options.screenshots);
  if (headless) headless->Script("screenshot messagebox.png\nkey 13\n");
  ::MessageBox(nullptr, L"All control kinds shown. Show them again?", L"Demo", MB_YESNO | MB_ICONQUESTION);
  if (headless) {
    // One picture per dialog and one of the message box.
    for (const auto& p : pages)
      if (!std::filesystem::exists(options.screenshots / (std::string(p.name) + ".png"))) ++failures;
    if (!std::filesystem::exists(options.screenshots / "messagebox.png")) ++failures;
    std::printf("ui_demo: %zu screenshots in %s\n", headless->Screenshots().size(), options.screenshots.c_str());
  }
  return failures ? 1 : 0;
}
