#include "pocket/dialogs/dlg_polar.h"

#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/dlg_polar_graph.h"
#include "pocket/dialogs/polar_edit.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/polar.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kLabel = SS_NOTIFY | WS_VISIBLE;
constexpr int kGliderTypeCaption = 1108;

const DialogTemplate kPolarTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 87, 109, L"Polar",
    {
        {WC_STATIC, L"Glider type", kGliderTypeCaption, WS_VISIBLE, 1, 4, 65, 8},
        {WC_STATIC, L"", IDC_POLAR_NAME, SS_LEFTNOWORDWRAP | WS_VISIBLE, 1, 14, 70, 10},
        {WC_BUTTON, L"...", IDC_POLAR_CHOOSE, kPush, 72, 2, 14, 23},
        {WC_STATIC, L"Takeoff mass", IDC_POLAR_MASS_CAPTION, kLabel, 1, 27, 29, 16},
        {WC_STATIC, L"", IDC_POLAR_MASS_VALUE, kLabel | SS_RIGHT, 1, 44, 30, 10},
        {WC_BUTTON, L"Re\nset", IDC_POLAR_MASS_RESET, kPush | BS_MULTILINE, 32, 28, 14, 27},
        {WC_STATIC, L"Bugs", IDC_POLAR_BUGS_CAPTION, kLabel, 50, 27, 20, 16},
        {WC_STATIC, L"", IDC_POLAR_BUGS_VALUE, kLabel | SS_RIGHT, 50, 44, 21, 10},
        {WC_BUTTON, L"Re\nset", IDC_POLAR_BUGS_RESET, kPush | BS_MULTILINE, 72, 28, 14, 27},
        {WC_BUTTON, L"-", IDC_STEP_MINUS, kPush, 50, 57, 18, 18},
        {WC_BUTTON, L"+", IDC_STEP_PLUS, kPush, 68, 57, 18, 18},
        {WC_BUTTON, L"- -", IDC_STEP_MINUS2, kPush, 50, 74, 18, 18},
        {WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kPush, 68, 74, 18, 18},
        {WC_BUTTON, L"Polar", IDC_POLAR_GRAPH, kPush, 1, 74, 30, 18},
        {WC_BUTTON, L"abc", IDC_POLAR_COEFFICIENTS, kPush, 32, 74, 17, 18},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 29, 95, 57, 14},
    }};

const DialogTemplate kPolarFileTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Polars",
    {
        {WC_LISTBOX, L"", IDC_POLAR_FILE_LIST, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
         1, 1, 85, 92},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 29, 95, 57, 14},
    }};

constexpr int kSelectMass = 1145;
constexpr int kSelectBugs = 1146;

int MassUnit() { return gUnitChoice[5]; }
float MassFactor() { return float(gUnitFactor[MassUnit()]); }

}  // namespace

CDlgPolar::CDlgPolar(CWnd* parent) : CFieldDialog(&kPolarTemplate, parent) {}

BOOL CDlgPolar::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  AddField(IDC_POLAR_MASS_CAPTION, IDC_POLAR_MASS_VALUE);
  AddField(IDC_POLAR_BUGS_CAPTION, IDC_POLAR_BUGS_VALUE);
  const RECT mass = ControlRect(IDC_POLAR_MASS_VALUE);
  const RECT minus = ControlRect(IDC_STEP_MINUS);
  const RECT graph = ControlRect(IDC_POLAR_GRAPH);
  m_block = RECT{mass.left, mass.bottom + 11, minus.left - 6, graph.top - 6};
  if (pgPolar != nullptr) {
    m_savedMass = pgPolar->fTakeOffMass;
    m_savedBugs = pgPolar->iBugs;
    m_savedName = pgPolar->StoredName();
  }
  LoadFields();
  if (pgPolar != nullptr) pgPolar->UpdateReachable(1);
  SelectField(0);
  return TRUE;
}

void CDlgPolar::LoadFields() {
  if (pgPolar != nullptr) {
    m_mass = pgPolar->fTakeOffMass * MassFactor();
    m_bugs = float(pgPolar->iBugs);
    SetDlgItemText(IDC_POLAR_NAME, pgPolar->GetIniText(TRUE));
  }
  RefreshTexts();
}

void CDlgPolar::RefreshTexts() {
  CString text;
  text.Format(L"%.0f %s", m_mass, gUnitName[MassUnit()]);
  SetDlgItemText(IDC_POLAR_MASS_VALUE, text);
  text.Format(L"%.0f %%", m_bugs);
  SetDlgItemText(IDC_POLAR_BUGS_VALUE, text);
}

void CDlgPolar::OnStepButton(int button) {
  static constexpr float kSteps[4] = {-1, 1, -10, 10};
  if (pgPolar == nullptr) return;
  if (m_selected == 0) {
    m_mass = StepTakeOffMass(m_mass, kSteps[button], MassFactor(), pgPolar->sDesc.mass, pgPolar->sDesc.ballast);
    pgPolar->fTakeOffMass = m_mass / MassFactor();
    Invalidate();
  } else if (m_selected == 1) {
    m_bugs = StepBugs(m_bugs, kSteps[button]);
  }
  RefreshTexts();
}

void CDlgPolar::Store() {
  if (pgPolar == nullptr) return;
  pgPolar->fTakeOffMass = m_mass / MassFactor();
  pgPolar->iBugs = int(m_bugs);
  pgPolar->Recalculate();
  if (pgQuennet != nullptr) pgQuennet->Reset();
}

BOOL CDlgPolar::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kSelectMass:
    case kSelectBugs:
      SelectField(LOWORD(wParam) == kSelectMass ? 0 : 1);
      return TRUE;
    case IDC_POLAR_MASS_RESET:
      if (pgPolar != nullptr) pgPolar->ResetMass();
      LoadFields();
      Invalidate();
      return TRUE;
    case IDC_POLAR_BUGS_RESET:
      if (pgPolar != nullptr) pgPolar->ResetBugs();
      LoadFields();
      return TRUE;
    case IDC_POLAR_CHOOSE: {
      CDlgPolarFile choose(this);
      choose.DoModal();
      LoadFields();
      if (pgPolar != nullptr) pgPolar->UpdateReachable(1);
      Invalidate();
      return TRUE;
    }
    case IDC_POLAR_GRAPH: {
      Store();
      CDlgPolarGraph graph(this);
      graph.DoModal();
      Invalidate();
      return TRUE;
    }
    case IDC_POLAR_COEFFICIENTS:
      Store();
      if (pgPolar != nullptr) CoreMessageBox(PolarCoefficientText(*pgPolar, MassUnit()), kMbOk | MB_ICONINFORMATION);
      return TRUE;
    default:
      return CFieldDialog::OnCommand(wParam, lParam);
  }
}

void CDlgPolar::OnPaint() {
  CPaintDC dc(this);
  if (pgPolar == nullptr) return;
  CFont* old = dc.SelectObject(GetFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const SIZE ref = dc.GetTextExtent(L"Ref. mass");
  const SIZE ballast = dc.GetTextExtent(L"Ballast");
  const int colon = m_block.left + (ref.cx > ballast.cx ? ref.cx : ballast.cx) + 3;
  const int second = m_block.top + ref.cy + 3;
  dc.TextOut(m_block.left, m_block.top, L"Ref. mass");
  dc.TextOut(m_block.left, second, L"Ballast");
  dc.TextOut(colon, m_block.top, L":");
  dc.TextOut(colon, second, L":");
  CString text;
  const float f = MassFactor();
  const wchar_t* unit = gUnitName[MassUnit()];
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  text.Format(L"%.0f %s", pgPolar->sDesc.mass * f, unit);
  dc.TextOut(m_block.right, m_block.top, text);
  text.Format(L"%.0f %s", (pgPolar->fTakeOffMass - pgPolar->sDesc.mass) * f, unit);
  dc.TextOut(m_block.right, second, text);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.SelectObject(old);
}

void CDlgPolar::OnOK() {
  Store();
  PauseAndEnd(IDOK);
}

void CDlgPolar::OnCancel() {
  if (pgPolar != nullptr) {
    pgPolar->Load(m_savedName);
    pgPolar->fTakeOffMass = m_savedMass;
    pgPolar->iBugs = m_savedBugs;
    pgPolar->Recalculate();
  }
  PauseAndEnd(kPageEsc);
}

CDlgPolarFile::CDlgPolarFile(CWnd* parent) : CFieldDialog(&kPolarFileTemplate, parent) {}

BOOL CDlgPolarFile::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  m_choices = PolarChoices(FindDataFolderWith(L"*.plr.txt", L"Polaren", TRUE));
  CListBox* list = &m_list;
  for (const CString& name : m_choices) list->AddString(name);
  const int current = pgPolar != nullptr ? list->FindString(-1, pgPolar->GetIniText(TRUE)) : -1;
  if (current >= 0) {
    list->SetCurSel(current);
    list->SetTopIndex(current > 4 ? current - 4 : 0);
  }
  return TRUE;
}

void CDlgPolarFile::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_POLAR_FILE_LIST, m_list); }

void CDlgPolarFile::OnOK() {
  CListBox* list = &m_list;
  const int chosen = list->GetCurSel();
  if (chosen >= 0 && pgPolar != nullptr) {
    CString name;
    list->GetText(chosen, name);
    // A choice the program cannot fly (a file it refuses, a type without figures) changes
    // nothing: the glider flown so far stays, and the pilot was told why.
    CPolar trial;
    trial.Load(name);
    if (trial.FliesChosenPolar())
      pgPolar->Load(name);
    else
      WriteLogLine(L"W: Polar '%s' not taken; '%s' stays.\r\n", name.GetString(), pgPolar->StoredName().GetString());
  }
  PauseAndEnd(IDOK);
}
