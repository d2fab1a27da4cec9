// Demo pages of the property sheet, the wizard, the command bar and its popup menu.
#include "sheet_pages.h"

#include "kernel/path_namespace.h"

#include "mfc/framework.h"

namespace {

// Adds only WS_VISIBLE; a control that the Tab key should reach has to bring WS_TABSTOP in
// `style`.
DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, text, id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}

// Has to run before a page or sheet is built, since they name their templates, menu and toolbar
// only by these numbers: 2101 to 2103 for the tabs, 2111 and 2112 for the wizard, 128 and 135 for
// the bar.
void RegisterResources() {
  const DWORD page = WS_POPUP | WS_VISIBLE;
  // The height of 40 given to the combo box includes its dropped list. Closed, it takes only the
  // field's height, so the text at y 30 can lie inside that rectangle.
  platform::ui::RegisterDialogTemplate(2101, {page, 0, 0, 86, 80, L"Info", {
      Item(WC_STATIC, L"Recorder type:", IDC_STATIC, SS_LEFT, 4, 4, 78, 8),
      Item(WC_COMBOBOX, L"", 2201, CBS_DROPDOWNLIST | WS_TABSTOP, 4, 14, 78, 40),
      Item(WC_STATIC, L"Searching for logger...", IDC_STATIC, SS_LEFT, 4, 30, 78, 8)}});
  platform::ui::RegisterDialogTemplate(2102, {page, 0, 0, 86, 80, L"Flights", {
      Item(WC_STATIC, L"Flights of the recorder", IDC_STATIC, SS_LEFT, 4, 4, 78, 8)}});
  platform::ui::RegisterDialogTemplate(2103, {page, 0, 0, 86, 80, L"TP", {
      Item(WC_STATIC, L"Turnpoint file", IDC_STATIC, SS_LEFT, 4, 4, 78, 8)}});
  platform::ui::RegisterDialogTemplate(2111, {page, 0, 0, 80, 80, L"Setup: Welcome", {
      Item(WC_STATIC, L"Welcome to the installation", IDC_STATIC, SS_LEFT, 4, 4, 72, 10),
      Item(WC_STATIC, L"This wizard installs the suite on the PC and the Pocket PC.", IDC_STATIC, SS_LEFT, 4, 20, 72, 30)}});
  platform::ui::RegisterDialogTemplate(2112, {page, 0, 0, 80, 80, L"Setup: Finish", {
      Item(WC_STATIC, L"Installed.", IDC_STATIC, SS_LEFT, 4, 4, 72, 10)}});
  platform::ui::RegisterMenuTemplate(
      128, {{L"File", 0, MF_POPUP, {{L"Options", 32771}, {nullptr, 0, MF_SEPARATOR}, {L"Exit", 32779}}},
            {L"Extras", 0, MF_POPUP, {{L"Info...", 57664}}}});
  // The OK button shares 32779 with the menu's Exit entry, so one branch in CDemoSheet::OnCommand
  // answers both.
  platform::ui::RegisterToolBarTemplate(135, {{32779, L"OK"}, {32780, L"Cancel"}, {0, nullptr},
                                              {32774, L"Split"}, {32776, L"Tree"}, {59410, L"List"}});
}

class CDemoSheet : public CPropertySheet {
 public:
  using CPropertySheet::CPropertySheet;
  HWND bar = nullptr;
  BOOL OnInitDialog() override {
    CPropertySheet::OnInitDialog();
    bar = CommandBar_Create(nullptr, m_hWnd, 0xE800);
    // The menu goes in before the buttons, which places "File" at the left end of the bar, where
    // the script taps at x = 8.
    CommandBar_InsertMenubar(bar, nullptr, 128, 0);
    platform::ui::CommandBarLoadToolBar(bar, 135);
    ::SendMessage(bar, TB_ENABLEBUTTON, 32779, FALSE);  // nothing chosen yet
    ::SendMessage(bar, TB_PRESSBUTTON, 32774, TRUE);    // the split view is on
    return TRUE;
  }
  // Disabling the OK button in OnInitDialog does not close this way: the menu entry sends the same
  // id and still ends the sheet. Other commands must reach the base class, which runs the sheet's
  // own buttons.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 32779) {  // Exit
      EndDialog(IDOK);
      return TRUE;
    }
    return CPropertySheet::OnCommand(wParam, lParam);
  }
};

class CInfoPage : public CPropertyPage {
 public:
  CInfoPage() : CPropertyPage(2101) {}
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    for (LPCTSTR s : {L"Volkslogger", L"FLARM", L"ZS1"}) SendDlgItemMessage(2201, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Without a selection a drop-down list shows an empty field; index 0 is the first name added,
    // as the box has no sorting style.
    SendDlgItemMessage(2201, CB_SETCURSEL, 0);
    return TRUE;
  }
};

class CWizardPage : public CPropertyPage {
 public:
  CWizardPage(UINT id, DWORD buttons) : CPropertyPage(id), m_buttons(buttons) {}
  DWORD m_buttons;
  // Runs whenever the page comes to the front. The buttons and the title belong to the sheet the
  // pages share, so each page sets its own again, also when the user steps back.
  BOOL OnSetActive() override {
    m_pSheet->SetWizardButtons(m_buttons);
    m_pSheet->SetTitle(GetCaption());
    return CPropertyPage::OnSetActive();
  }
};

}  // namespace

int RunSheetDemoPages(platform::host::HeadlessHost* headless, const std::filesystem::path& folder) {
  RegisterResources();
  int missing = 0;
  // Called only after DoModal has returned, because the script takes its pictures while the modal
  // loop runs. Without a headless host there are no pictures to miss and nothing is counted.
  auto shot = [&](const char* name) {
    if (headless && !std::filesystem::exists(folder / name)) ++missing;
  };
  {
    // The tabbed sheet with its command bar; then its "File" menu opened (the bar's first
    // button, bottom left) and "Exit" chosen from it.
    if (headless)
      headless->Script("screenshot sheet.png\ntap 50 284\nscreenshot sheet_tab2.png\n"
                       "tap 8 307\nscreenshot popupmenu.png\nkey 38\nkey 13\n");
    // The pages are declared before the sheet, which gets only their addresses, so they are
    // destroyed after it.
    CInfoPage info;
    CPropertyPage flights(2102), tp(2103);
    CDemoSheet sheet(L"Recorder link");
    sheet.AddPage(&info);
    sheet.AddPage(&flights);
    sheet.AddPage(&tp);
    sheet.DoModal();
    if (headless) headless->ResetQuit();
    shot("sheet.png");
    shot("sheet_tab2.png");
    shot("popupmenu.png");
  }
  {
    // The wizard belongs to the desktop installer, whose windows show their title.
    platform::NamespaceScope desktop(platform::PathNamespace::Desktop);
    // The script is handed over before DoModal, which blocks. The first Enter goes from the
    // welcome page to the last one, the second presses Finish there.
    if (headless) headless->Script("screenshot wizard.png\nkey 13\nscreenshot wizard_finish.png\nkey 13\n");
    CWizardPage welcome(2111, PSWIZB_NEXT), finish(2112, PSWIZB_BACK | PSWIZB_FINISH);
    CPropertySheet wizard(L"Setup");
    wizard.AddPage(&welcome);
    wizard.AddPage(&finish);
    wizard.SetWizardMode();
    wizard.m_psh.dwFlags &= ~PSH_HASHELP;
    // Counted with or without a headless host: only Finish gives ID_WIZFINISH, so a cancelled
    // wizard adds one. The most a headless run can return is 6, five pictures and this.
    if (wizard.DoModal() != ID_WIZFINISH) ++missing;
    if (headless) headless->ResetQuit();
    shot("wizard.png");
    shot("wizard_finish.png");
  }
  return missing;
}
