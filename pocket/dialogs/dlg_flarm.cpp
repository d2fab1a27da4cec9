#include "pocket/dialogs/dlg_flarm.h"

#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/flarm_choices.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

constexpr uint32_t kAudio = 0x10000;
constexpr uint32_t kVisual = 0x20000;
constexpr uint32_t kTargets = 0x40000;

const DialogTemplate kFlarmTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Flarm",
    {
        {WC_STATIC, L"Flarm warnings", 1235, SS_CENTER | WS_VISIBLE, 1, 1, 82, 8},
        {WC_COMBOBOX, L"", IDC_FLARM_LEVEL, kDropList, 1, 11, 84, 52},
        {WC_BUTTON, L"visual", IDC_FLARM_VISUAL, kCheck, 1, 24, 84, 8},
        {WC_BUTTON, L"audio", IDC_FLARM_AUDIO, kCheck, 1, 35, 84, 8},
        {WC_STATIC, L"Break between announcements", 1287, WS_VISIBLE, 8, 44, 76, 8},
        {WC_COMBOBOX, L"", IDC_FLARM_BREAK, kDropList, 8, 52, 77, 52},
        {WC_BUTTON, L"Show targets on map (above 19200 bps)", IDC_FLARM_TARGETS, kCheck | BS_MULTILINE, 1, 69, 84, 15},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 28, 95, 57, 14},
    }};

UINT Checked(uint32_t bit) { return (igInputFlags & bit) ? BST_CHECKED : BST_UNCHECKED; }

}  // namespace

CDlgFlarm::CDlgFlarm(CWnd* parent) : CFieldDialog(&kFlarmTemplate, parent) {}

void CDlgFlarm::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_FLARM_LEVEL, m_level);
  DDX_Control(dx, IDC_FLARM_BREAK, m_break);
}

BOOL CDlgFlarm::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  CheckDlgButton(IDC_FLARM_AUDIO, Checked(kAudio));
  CheckDlgButton(IDC_FLARM_VISUAL, Checked(kVisual));
  CheckDlgButton(IDC_FLARM_TARGETS, Checked(kTargets));
  CComboBox* level = &m_level;
  for (const wchar_t* text : kFlarmLevelTexts) level->AddString(text);
  level->SetCurSel(igFlarmLevel);
  CComboBox* pause = &m_break;
  for (int ms : kFlarmBreakMs) pause->AddString(FlarmBreakText(ms));
  pause->SetCurSel(FlarmBreakIndex(igFlarmBreak));
  EnableBreak();
  return TRUE;
}

void CDlgFlarm::EnableBreak() {
  GetDlgItem(IDC_FLARM_BREAK)->EnableWindow(IsDlgButtonChecked(IDC_FLARM_AUDIO) == BST_CHECKED);
}

BOOL CDlgFlarm::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = CFieldDialog::OnCommand(wParam, lParam);
  if (LOWORD(wParam) == IDC_FLARM_AUDIO) EnableBreak();
  return handled;
}

void CDlgFlarm::OnOK() {
  uint32_t flags = igInputFlags & ~(kAudio | kVisual | kTargets);
  if (IsDlgButtonChecked(IDC_FLARM_AUDIO) == BST_CHECKED) flags |= kAudio;
  if (IsDlgButtonChecked(IDC_FLARM_VISUAL) == BST_CHECKED) flags |= kVisual;
  if (IsDlgButtonChecked(IDC_FLARM_TARGETS) == BST_CHECKED) flags |= kTargets;
  igInputFlags = flags;
  const int level = m_level.GetCurSel();
  if (level >= 0) igFlarmLevel = level;
  const int pause = m_break.GetCurSel();
  if (pause >= 0 && pause < kFlarmBreaks) igFlarmBreak = kFlarmBreakMs[pause];
  PauseAndEnd(IDOK);
}
