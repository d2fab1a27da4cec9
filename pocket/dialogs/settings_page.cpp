#include "pocket/dialogs/settings_page.h"

#include "base/ticks_time.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"

namespace {

constexpr COLORREF kHighlight = RGB(255, 255, 0);
constexpr int kFieldMargin = 3;
constexpr DWORD kEndPauseMs = 100;

RECT ControlRect(CWnd& dialog, int id) {
  RECT r{};
  if (CWnd* control = dialog.GetDlgItem(id)) {
    control->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    InflateRect(&r, kFieldMargin, kFieldMargin);
  }
  return r;
}

}  // namespace

void PageList::Add(LPCWSTR text, int data) const {
  const int at = AddString(text);
  if (at >= 0) Send(CB_SETITEMDATA, WPARAM(at), LPARAM(data));
}

int PageList::SelectedData(int none) const {
  const int at = GetCurSel();
  return at >= 0 ? GetItemData(at) : none;
}

BOOL PageList::SelectData(int data) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemData(i) == data) {
      SetCurSel(i);
      return TRUE;
    }
  SetCurSel(-1);
  return FALSE;
}

CSettingsPage::CSettingsPage(const DialogTemplate* tmpl) : CDialog(tmpl, nullptr) {
  m_highlight.CreateSolidBrush(kHighlight);
  m_background.CreateSolidBrush(crDialogBackground);
}

CSettingsPage::~CSettingsPage() = default;

BOOL CSettingsPage::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  m_fields.clear();
  InitPage();
  for (ValueField& f : m_fields) {
    f.valueRect = ControlRect(*this, f.valueId);
    f.labelRect = ControlRect(*this, f.labelId);
  }
  m_selected = -1;
  m_taps = TapCounter{};
  ShowFieldTexts();
  return TRUE;
}

void CSettingsPage::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CDialog::OnActivate(state, other, minimized);
  if (state == WA_ACTIVE) EnterFullScreen(m_hWnd, nullptr);
}

void CSettingsPage::EndPage(int result, bool pause) {
  if (pause) Sleep(kEndPauseMs);
  EndDialog(result);
}

void CSettingsPage::OnOK() {
  Apply();
  EndPage(kPageOk, m_pauseOnOk);
}

void CSettingsPage::OnCancel() {
  Restore();
  EndPage(kPageEsc, true);
}

void CSettingsPage::OnPageButton() {
  Apply();
  EndPage(kPageNext, m_pauseOnNext);
}

BOOL CSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (OnPageCommand(id, code)) return TRUE;
  if (id == IDC_PAGE_NEXT && code == BN_CLICKED) {
    OnPageButton();
    return TRUE;
  }
  if (code == STN_CLICKED)
    for (int i = 0; i < int(m_fields.size()); ++i)
      if (id == m_fields[size_t(i)].valueId || id == m_fields[size_t(i)].labelId) {
        // A field's statics report their taps themselves.
        ChangeSelection(FieldEnabled(i) ? i : -1);
        return TRUE;
      }
  if (id >= IDC_STEP_MINUS && id < IDC_STEP_MINUS + 4 && code == BN_CLICKED) {
    PressStep(id - IDC_STEP_MINUS);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSettingsPage::PressStep(int button) {
  if (m_selected < 0 || m_selected >= int(m_fields.size())) return;
  const int count = m_taps.Press(m_selected, GetTickCount());
  StepField(m_selected, StepOf(m_selected, button, count));
  ShowFieldText(m_selected);
}

void CSettingsPage::AddField(int valueId, int labelId, float value) {
  ValueField f;
  f.valueId = valueId;
  f.labelId = labelId;
  f.value = value;
  m_fields.push_back(f);
}

void CSettingsPage::ShowFieldTexts() {
  for (int i = 0; i < int(m_fields.size()); ++i) ShowFieldText(i);
}

void CSettingsPage::ShowFieldText(int field) {
  if (field < 0 || field >= int(m_fields.size())) return;
  SetDlgItemText(m_fields[size_t(field)].valueId, FieldText(field));
}

bool CSettingsPage::FieldEnabled(int field) const {
  CWnd* value = GetDlgItem(m_fields[size_t(field)].valueId);
  return value != nullptr && value->IsWindowEnabled();
}

void CSettingsPage::EnableControl(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CSettingsPage::ShowControl(int id, bool show) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSettingsPage::SelectFieldAt(POINT client) {
  int found = -1;
  for (int i = 0; i < int(m_fields.size()); ++i)
    if (PtInRect(&m_fields[size_t(i)].valueRect, client) || PtInRect(&m_fields[size_t(i)].labelRect, client)) {
      found = i;
      break;
    }
  if (found >= 0 && !FieldEnabled(found)) found = -1;
  ChangeSelection(found);
}

void CSettingsPage::PaintField(CDC& dc, int field, bool highlighted) {
  const ValueField& f = m_fields[size_t(field)];
  for (const RECT* r : {&f.valueRect, &f.labelRect}) {
    if (highlighted)
      dc.FillRect(r, &m_highlight);
    else
      dc.FillSolidRect(r, crDialogBackground);
  }
  for (int id : {f.valueId, f.labelId})
    if (CWnd* control = GetDlgItem(id)) control->Invalidate();
}

void CSettingsPage::ChangeSelection(int field) {
  CClientDC dc(this);
  if (m_selected >= 0 && m_selected < int(m_fields.size())) PaintField(dc, m_selected, false);
  m_selected = field;
  if (m_selected >= 0) PaintField(dc, m_selected, true);
}

void CSettingsPage::OnPaint() {
  CDialog::OnPaint();
  CClientDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillSolidRect(&client, crDialogBackground);
  ShowFieldTexts();
  if (m_selected >= 0) PaintField(dc, m_selected, true);
  for (int id : m_alwaysHighlighted)
    if (CWnd* control = GetDlgItem(id)) {
      RECT r{};
      control->GetWindowRect(&r);
      ScreenToClient(&r);
      dc.FillRect(&r, &m_highlight);
      control->Invalidate();
    }
}

void CSettingsPage::OnLButtonDown(UINT flags, CPoint point) {
  CDialog::OnLButtonDown(flags, point);
  SelectFieldAt(POINT{point.x, point.y});
}

HBRUSH CSettingsPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  const HBRUSH standard = CDialog::OnCtlColor(dc, wnd, ctlColor);
  if (wnd == nullptr) return standard;
  const int id = wnd->GetDlgCtrlID();
  bool highlighted = false;
  if (m_selected >= 0 && m_selected < int(m_fields.size()))
    highlighted = id == m_fields[size_t(m_selected)].valueId || id == m_fields[size_t(m_selected)].labelId;
  for (int always : m_alwaysHighlighted) highlighted = highlighted || id == always;
  if (!highlighted) {
    if (ctlColor != CTLCOLOR_STATIC && ctlColor != CTLCOLOR_BTN) return standard;
    dc->SetBkColor(crDialogBackground);
    return m_background;
  }
  dc->SetBkMode(TRANSPARENT);
  return m_highlight;
}

int RunPageCycle(const std::vector<PageRunner>& pages) {
  if (pages.empty()) return 0;
  size_t page = 0;
  // A cycle whose every page is left out ends rather than turning for ever.
  size_t skippedInARow = 0;
  for (;;) {
    const int result = pages[page]();
    if (result >= 0 && result != kPageNext) return result;
    if (result >= 0)
      skippedInARow = 0;
    else if (++skippedInARow >= pages.size())
      return 0;
    page = (page + 1) % pages.size();
  }
}
