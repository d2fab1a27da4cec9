#include "pocket/dialogs/field_page.h"

#include <algorithm>

#include "base/ticks_time.h"

namespace {

constexpr int kFieldMargin = 3;
constexpr DWORD kEndPauseMs = 100;

RECT Grown(RECT r) {
  InflateRect(&r, kFieldMargin, kFieldMargin);
  return r;
}

}  // namespace

RECT PageField::Area() const {
  // Not UnionRect: a missing control's empty rectangle still counts, as a place at the origin.
  return RECT{std::min(valueRect.left, labelRect.left), std::min(valueRect.top, labelRect.top),
              std::max(valueRect.right, labelRect.right), std::max(valueRect.bottom, labelRect.bottom)};
}

CFieldPage::CFieldPage(const DialogTemplate* tmpl, CWnd* parent, FieldHighlight highlight, COLORREF ground)
    : CDialog(tmpl, parent), m_groundColour(ground), m_highlight(highlight) {
  m_yellow.CreateSolidBrush(kSelectedFieldColour);
  m_ground.CreateSolidBrush(ground);
}

CFieldPage::~CFieldPage() = default;

RECT CFieldPage::ControlRect(int id) const {
  RECT r{};
  if (CWnd* control = GetDlgItem(id)) {
    control->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

void CFieldPage::AddPageField(int valueId, int labelId) {
  PageField f;
  f.valueId = valueId;
  f.labelId = labelId;
  if (m_hWnd != nullptr) {
    f.valueRect = Grown(ControlRect(valueId));
    f.labelRect = Grown(ControlRect(labelId));
  }
  m_fields.push_back(f);
}

void CFieldPage::MeasureFields() {
  for (PageField& f : m_fields) {
    f.valueRect = Grown(ControlRect(f.valueId));
    f.labelRect = Grown(ControlRect(f.labelId));
  }
}

int CFieldPage::FieldAt(POINT client) const {
  if (m_highlight == FieldHighlight::kWholeArea) {
    // Areas of fields sharing a caption overlap (the airspace distances' rows): there the
    // field registered last wins.
    for (int i = int(m_fields.size()) - 1; i >= 0; --i) {
      const RECT area = m_fields[size_t(i)].Area();
      if (PtInRect(&area, client)) return i;
    }
    return -1;
  }
  for (int i = 0; i < int(m_fields.size()); ++i)
    if (PtInRect(&m_fields[size_t(i)].valueRect, client) || PtInRect(&m_fields[size_t(i)].labelRect, client))
      return i;
  return -1;
}

int CFieldPage::FieldOfControl(int id, bool labelToo) const {
  for (int i = 0; i < int(m_fields.size()); ++i)
    if (id == m_fields[size_t(i)].valueId || (labelToo && id == m_fields[size_t(i)].labelId)) return i;
  return -1;
}

bool CFieldPage::FieldSelectable(int field) {
  CWnd* value = GetDlgItem(m_fields[size_t(field)].valueId);
  return value != nullptr && value->IsWindowEnabled();
}

void CFieldPage::SelectSelectable(int field) {
  ChangeSelection(field >= 0 && field < int(m_fields.size()) && FieldSelectable(field) ? field : -1);
}

void CFieldPage::ChangeSelection(int field) {
  if (field < -1 || field >= int(m_fields.size())) field = -1;
  const int old = m_selected;
  m_selected = field;
  if (m_hWnd == nullptr) return;
  if (m_highlight == FieldHighlight::kWholeArea) {
    // The area may cover what the page draws between the controls: the page repaints whole.
    if (old != field) Invalidate();
    return;
  }
  RepaintField(old, false);
  RepaintField(field, true);
}

void CFieldPage::RepaintField(int field, bool highlighted) {
  if (field < 0 || field >= int(m_fields.size())) return;
  CClientDC dc(this);
  PaintField(dc, field, highlighted ? m_yellow : m_ground);
  const PageField& f = m_fields[size_t(field)];
  for (int id : {f.valueId, f.labelId})
    if (CWnd* control = GetDlgItem(id)) control->Invalidate();
}

void CFieldPage::PaintField(CDC& dc, int field, CBrush& brush) {
  const PageField& f = m_fields[size_t(field)];
  if (m_highlight == FieldHighlight::kWholeArea) {
    const RECT area = f.Area();
    dc.FillRect(&area, &brush);
  } else {
    dc.FillRect(&f.valueRect, &brush);
    dc.FillRect(&f.labelRect, &brush);
  }
}

int CFieldPage::StepButtonOf(int id) {
  return id >= IDC_STEP_MINUS && id <= IDC_STEP_PLUS2 ? id - IDC_STEP_MINUS : -1;
}

int CFieldPage::CountStepPress() { return m_taps.Press(m_selected, GetTickCount()); }

void CFieldPage::FillGround(CDC& dc) {
  RECT client{};
  GetClientRect(&client);
  dc.FillRect(&client, &m_ground);
}

void CFieldPage::PaintSelectedField(CDC& dc) {
  if (m_selected >= 0 && m_selected < int(m_fields.size())) PaintField(dc, m_selected, m_yellow);
}

bool CFieldPage::IsHighlightedControl(int id) const {
  if (m_selected >= 0 && m_selected < int(m_fields.size()) &&
      (id == m_fields[size_t(m_selected)].valueId || id == m_fields[size_t(m_selected)].labelId))
    return true;
  return std::find(m_alwaysHighlighted.begin(), m_alwaysHighlighted.end(), id) != m_alwaysHighlighted.end();
}

HBRUSH CFieldPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  const HBRUSH standard = CDialog::OnCtlColor(dc, wnd, ctlColor);
  if (wnd != nullptr && IsHighlightedControl(wnd->GetDlgCtrlID())) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetBkColor(kSelectedFieldColour);
    return m_yellow;
  }
  if (m_controlsOnGround && (ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_BTN || ctlColor == CTLCOLOR_DLG)) {
    dc->SetBkColor(m_groundColour);
    return m_ground;
  }
  return standard;
}

void CFieldPage::PauseAndEnd(int result) {
  Sleep(kEndPauseMs);
  EndDialog(result);
}
