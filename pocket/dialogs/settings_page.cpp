/*
 * Carries a settings page from filling its fields through selection, stepping and repainting to a
 * result, by which RunPageCycle opens the next page or stops. Taps arrive through OnCommand and
 * OnLButtonDown; a step passes from PressStep to the derived page's StepOf and StepField, and the
 * field's text is then shown anew. Fields and their values share one index, so a page must add
 * them through AddField.
 */
#include "pocket/dialogs/settings_page.h"

#include "base/ticks_time.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/program_end.h"

void PageList::Add(LPCWSTR text, int data) const {
  const int at = AddString(text);
  // A sorting list need not put the new item last, so the returned index is used. A negative one
  // means failure or a missing list, and no data is set.
  if (at >= 0) Send(CB_SETITEMDATA, WPARAM(at), LPARAM(data));
}

int PageList::SelectedData(int none) const {
  const int at = GetCurSel();
  return at >= 0 ? GetItemData(at) : none;
}

BOOL PageList::SelectData(int data) const {
  // A missing list counts -1 items, so the loop is skipped. When several items carry the data, the
  // first is selected.
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemData(i) == data) {
      SetCurSel(i);
      return TRUE;
    }
  SetCurSel(-1);
  return FALSE;
}

CSettingsPage::CSettingsPage(const DialogTemplate* tmpl)
    : CFieldPage(tmpl, nullptr, FieldHighlight::kEachControl, crDialogBackground) {}

CSettingsPage::~CSettingsPage() = default;

BOOL CSettingsPage::OnInitDialog() {
  CFieldPage::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  // Emptied before InitPage adds the fields, so that initialising again can't double them; they
  // are measured once all have been added.
  m_fields.clear();
  m_fieldValues.clear();
  InitPage();
  MeasureFields();
  m_selected = -1;
  ResetStepPresses();
  ShowFieldTexts();
  return TRUE;
}

void CSettingsPage::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CFieldPage::OnActivate(state, other, minimized);
  if (state == WA_ACTIVE) EnterFullScreen(m_hWnd, nullptr);
}

void CSettingsPage::EndPage(int result, bool pause) {
  if (pause)
    PauseAndEnd(result);
  else
    EndDialog(result);
}

void CSettingsPage::OnOK() {
  Apply();
  EndPage(kPageOk, m_pauseOnOk);
}

void CSettingsPage::OnCancel() {
  Restore();
  // Ends with kPageEsc and not with IDCANCEL, whose value is that of kPageNext and would open the
  // next page.
  EndPage(kPageEsc, true);
}

void CSettingsPage::OnPageButton() {
  Apply();
  EndPage(kPageNext, m_pauseOnNext);
}

BOOL CSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // The derived page sees every command first; returning TRUE keeps it from all the handling
  // below.
  if (OnPageCommand(id, code)) return TRUE;
  if (id == IDC_PAGE_NEXT && code == BN_CLICKED) {
    OnPageButton();
    return TRUE;
  }
  // STN_CLICKED and BN_CLICKED are both 0, so button clicks pass this test too. Only the field
  // lookup tells them apart, and a button that belongs to no field goes on to the step test.
  if (code == STN_CLICKED)
    if (const int field = FieldOfControl(id); field >= 0) {
      // A field's statics report their taps themselves.
      SelectSelectable(field);
      return TRUE;
    }
  if (const int button = StepButtonOf(id); button >= 0 && code == BN_CLICKED) {
    PressStep(button);
    return TRUE;
  }
  return CFieldPage::OnCommand(wParam, lParam);
}

void CSettingsPage::PressStep(int button) {
  if (m_selected < 0 || m_selected >= int(m_fields.size())) return;
  const int count = CountStepPress();
  StepField(m_selected, StepOf(m_selected, button, count));
  ShowFieldText(m_selected);
}

void CSettingsPage::AddField(int valueId, int labelId, float value) {
  AddPageField(valueId, labelId);
  m_fieldValues.push_back(value);
}

void CSettingsPage::ShowFieldTexts() {
  for (int i = 0; i < int(m_fields.size()); ++i) ShowFieldText(i);
}

void CSettingsPage::ShowFieldText(int field) {
  if (field < 0 || field >= int(m_fields.size())) return;
  SetDlgItemText(m_fields[size_t(field)].valueId, FieldText(field));
}

void CSettingsPage::EnableControl(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CSettingsPage::ShowControl(int id, bool show) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSettingsPage::OnPaint() {
  CFieldPage::OnPaint();
  CClientDC dc(this);
  FillGround(dc);
  // The ground covers the whole page, its controls too, whatever part of the page was to be
  // repainted: every control draws itself again on top.
  for (HWND control = ::GetWindow(m_hWnd, GW_CHILD); control != nullptr; control = ::GetWindow(control, GW_HWNDNEXT))
    ::InvalidateRect(control, nullptr, TRUE);
  ShowFieldTexts();
  PaintSelectedField(dc);
  // Invalidated after the highlight is painted, so that the controls draw themselves over it.
  if (m_selected >= 0)
    for (int id : {m_fields[size_t(m_selected)].valueId, m_fields[size_t(m_selected)].labelId})
      if (CWnd* control = GetDlgItem(id)) control->Invalidate();
  for (int id : m_alwaysHighlighted)
    if (CWnd* control = GetDlgItem(id)) {
      const RECT r = ControlRect(id);
      dc.FillRect(&r, &m_yellow);
      control->Invalidate();
    }
}

void CSettingsPage::OnLButtonDown(UINT flags, CPoint point) {
  CFieldPage::OnLButtonDown(flags, point);
  SelectFieldAt(POINT{point.x, point.y});
}

int RunPageCycle(const std::vector<PageRunner>& pages) {
  if (pages.empty()) return 0;
  size_t page = 0;
  // A cycle whose every page is left out ends rather than turning for ever.
  size_t skippedInARow = 0;
  // With three pages of which the second returns -1, the page button leads from the first to the
  // third and back to the first. A skipped page moves the cycle on like kPageNext, but only a page
  // that ran resets the count of skips.
  for (;;) {
    const int result = pages[page]();
    if (result >= 0 && result != kPageNext) return result;
    // A quit ends a page's run with IDCANCEL, the page button's value: no next page then.
    if (ProgramEnding()) return kPageEsc;
    if (result >= 0)
      skippedInARow = 0;
    else if (++skippedInARow >= pages.size())
      return 0;
    page = (page + 1) % pages.size();
  }
}
