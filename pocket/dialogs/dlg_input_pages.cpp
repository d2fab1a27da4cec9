#include "pocket/dialogs/dlg_input_pages.h"

#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/polar.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kLabel = SS_NOTIFY | WS_VISIBLE;
constexpr int kFlightComputerEnabled = 0x80;

DialogTemplate BuildTemplate(int instrument) {
  DialogTemplate t{WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Input", {}};
  t.items.push_back({WC_STATIC, L"", IDC_INPUT_TITLE, SS_CENTER | WS_VISIBLE, 1, 1, 82, 8});
  short y = 12;
  for (const InputBox& box : InputBoxesOf(instrument)) {
    const short height = box.bit == 0x80000 ? 26 : 8;
    if (instrument == 2 && box.bit == 0x80000) {
      t.items.push_back({WC_STATIC, L"B500", 1236, WS_VISIBLE, 1, 47, 82, 8});
      y = 57;
    }
    t.items.push_back({WC_BUTTON, box.text, box.id, kCheck | (box.disabled ? DWORD{WS_DISABLED} : 0), 1, y, 84, height});
    y = short(y + height + 1);
  }
  if (instrument == 0) {
    t.items.push_back({WC_STATIC, L"", IDC_INPUT_CONFIDENCE, kLabel | SS_RIGHT, 18, 82, 20, 10});
    t.items.push_back({WC_STATIC, L"%", IDC_INPUT_PERCENT, kLabel, 40, 83, 8, 8});
    t.items.push_back({WC_BUTTON, L"-", IDC_STEP_MINUS, kPush, 50, 57, 18, 18});
    t.items.push_back({WC_BUTTON, L"+", IDC_STEP_PLUS, kPush, 67, 57, 18, 18});
    t.items.push_back({WC_BUTTON, L"- -", IDC_STEP_MINUS2, kPush, 50, 74, 18, 18});
    t.items.push_back({WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kPush, 67, 74, 18, 18});
  }
  t.items.push_back({WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 24, 14});
  t.items.push_back({WC_BUTTON, L"2/3 >>>", IDC_INPUT_NEXT, kPush, 26, 95, 30, 14});
  t.items.push_back({WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 56, 95, 30, 14});
  return t;
}

const DialogTemplate* TemplateOf(int instrument) {
  static const DialogTemplate kTemplates[kInputInstruments] = {BuildTemplate(0), BuildTemplate(1), BuildTemplate(2)};
  return &kTemplates[instrument >= 0 && instrument < kInputInstruments ? instrument : 0];
}

}  // namespace

CDlgInputPage::CDlgInputPage(int instrument, CWnd* parent)
    : CFieldDialog(TemplateOf(instrument), parent), m_instrument(instrument) {}

BOOL CDlgInputPage::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  if (m_instrument >= 0 && m_instrument < 3) SetDlgItemText(IDC_INPUT_TITLE, gFlightComputerNames[m_instrument]);
  for (const InputBox& box : InputBoxesOf(m_instrument))
    CheckDlgButton(box.id, (igInputFlags & box.bit) ? BST_CHECKED : BST_UNCHECKED);
  if (m_instrument == 0) {
    AddField(IDC_INPUT_PERCENT, IDC_INPUT_CONFIDENCE);
    m_confidence = float(igWindConfidence);
    RefreshConfidence();
  }
  return TRUE;
}

void CDlgInputPage::RefreshConfidence() {
  CString text;
  text.Format(L"%.0f", m_confidence);
  SetDlgItemText(IDC_INPUT_CONFIDENCE, text);
}

void CDlgInputPage::OnStepButton(int button) {
  m_confidence = StepWindConfidence(m_confidence, button);
  RefreshConfidence();
}

void CDlgInputPage::Store() {
  const std::vector<InputBox>& boxes = InputBoxesOf(m_instrument);
  std::vector<bool> checked;
  for (const InputBox& box : boxes) checked.push_back(IsDlgButtonChecked(box.id) == BST_CHECKED);
  igInputFlags = StoreInputBoxes(igInputFlags, boxes, checked);
  if (m_instrument != 0) return;
  if (pgPolar != nullptr) {
    if (igInputFlags & 0x4)
      pgPolar->SetFromCoefficients(gFlightComputerPolar[0], gFlightComputerPolar[1], gFlightComputerPolar[2]);
    else
      pgPolar->Load(pgPolar->StoredName());
  }
  igWindConfidence = int(m_confidence);
}

BOOL CDlgInputPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_INPUT_NEXT) {
    Store();
    EndDialog(kPageNext);
    return TRUE;
  }
  return CFieldDialog::OnCommand(wParam, lParam);
}

void CDlgInputPage::OnOK() {
  Store();
  PauseAndEnd(IDOK);
}

int RunInputPage(CWnd* parent) {
  if (!(igFlightComputer & kFlightComputerEnabled)) return 2;
  const int instrument = igFlightComputer & 0x7F;
  if (instrument < 0 || instrument >= kInputInstruments) return 2;
  CDlgInputPage page(instrument, parent);
  return int(page.DoModal());
}
