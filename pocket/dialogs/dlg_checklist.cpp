#include "pocket/dialogs/dlg_checklist.h"

#include "base/ticks_time.h"
#include "pocket/core/checklist.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/dialogs/page_ground.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/dialogs/checklist_text.h"
#include "pocket/dialogs/main_menu_ids.h"

BOOL bogChecklistOpen = FALSE;

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kChecklistTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Checklist",
    {
        {WC_EDIT, L"", IDC_CHECKLIST_ITEM,
         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_VISIBLE, 1, 1, 85, 65},
        {WC_BUTTON, L"...", IDC_CHECKLIST_LINK, kPush, 61, 67, 25, 18},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 85, 20, 24},
        {WC_BUTTON, L"Back", IDC_CHECKLIST_BACK, kPush, 21, 85, 20, 24},
        {WC_BUTTON, L"Later", IDC_CHECKLIST_LATER, kPush, 41, 85, 20, 24},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 61, 85, 25, 24},
    }};

const DialogTemplate kSelectTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Checklists",
    {
        {WC_STATIC, L"Select checklist", IDC_CHECKLIST_HEADING, WS_VISIBLE, 1, 1, 85, 8},
        {WC_LISTBOX, L"", IDC_CHECKLIST_LIST, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
         1, 11, 84, 82},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 29, 95, 57, 14},
    }};

int ItemCount() { return pgChecklist != nullptr ? pgChecklist->iItemCount : 0; }

}  // namespace

CDlgChecklist::CDlgChecklist() : CDialog(&kChecklistTemplate, nullptr) {}

CDlgChecklist::~CDlgChecklist() {
  if (m_open) bogChecklistOpen = FALSE;
}

BOOL CDlgChecklist::OnInitDialog() {
  CDialog::OnInitDialog();
  bogChecklistOpen = TRUE;
  m_open = true;
  EnterFullScreen(m_hWnd, nullptr);
  if (CWnd* item = GetDlgItem(IDC_CHECKLIST_ITEM); item != nullptr && gMenuFonts[2].GetSafeHandle() != nullptr)
    item->SetFont(&gMenuFonts[2]);
  m_current = 0;
  m_historyLength = 0;
  ShowItem();
  UpdateButtons();
  return TRUE;
}

void CDlgChecklist::ShowItem() {
  if (pgChecklist != nullptr && m_current < pgChecklist->iItemCount) {
    m_shown = ExpandChecklistItem(pgChecklist->asItems[m_current], CurrentChecklistValues());
    m_link = pgChecklist->aiItemLinks[m_current];
  } else {
    m_shown.Format(L"### END ###\r\n\r\n %s \r\n\r\n### END ###",
                   pgChecklist != nullptr ? (LPCTSTR)pgChecklist->Name(pgChecklist->iPending) : L"");
    m_link = -1;
  }
  SetDlgItemText(IDC_CHECKLIST_ITEM, m_shown);
  if (CWnd* link = GetDlgItem(IDC_CHECKLIST_LINK)) link->EnableWindow(m_link != -1);
  {
    CClientDC dc(this);
    DrawBar(dc);
  }
  // The caret at the end of the text, in view.
  const int length = m_shown.GetLength();
  SendDlgItemMessage(IDC_CHECKLIST_ITEM, EM_SETSEL, length, length);
  SendDlgItemMessage(IDC_CHECKLIST_ITEM, EM_SCROLLCARET, 0, 0);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
}

void CDlgChecklist::DrawBar(CDC& dc) {
  // The bar fills the room between the buttons' row and the "..." button.
  const int count = ItemCount();
  const float fraction = count > 0 && m_current < count ? float(m_current) / float(count) : 1.0f;
  RECT esc{}, dots{};
  if (CWnd* w = GetDlgItem(IDCANCEL)) {
    w->GetWindowRect(&esc);
    ScreenToClient(&esc);
  }
  if (CWnd* w = GetDlgItem(IDC_CHECKLIST_LINK)) {
    w->GetWindowRect(&dots);
    ScreenToClient(&dots);
  }
  const RECT bar{esc.left, dots.top, dots.left - 2, esc.top - 2};
  if (bar.right > bar.left && bar.bottom > bar.top) DrawPercentBar(&dc, bar, fraction);
}

void CDlgChecklist::OnPaint() {
  CPaintDC dc(this);
  FillPageGround(*this, dc);
  DrawBar(dc);
}

void CDlgChecklist::UpdateButtons() {
  if (CWnd* later = GetDlgItem(IDC_CHECKLIST_LATER)) later->EnableWindow(m_current < ItemCount() - 1);
  if (CWnd* back = GetDlgItem(IDC_CHECKLIST_BACK)) back->EnableWindow(m_historyLength > 0);
}

void CDlgChecklist::PushHistory(int step) {
  if (m_historyLength == 50) {
    for (int i = 1; i < 50; ++i) m_history[i - 1] = m_history[i];
    m_history[49] = step;
    return;
  }
  m_history[m_historyLength++] = step;
}

BOOL CDlgChecklist::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_CHECKLIST_LATER:
      Later();
      return TRUE;
    case IDC_CHECKLIST_BACK:
      Back();
      return TRUE;
    case IDC_CHECKLIST_LINK:
      if (m_link != -1) {
        ExecuteMenuEntry(m_link);
        ShowItem();  // the placeholders show the values just set
      }
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CDlgChecklist::OnOK() {
  if (m_current < ItemCount()) {
    PushHistory(0);
    ++m_current;
    ShowItem();
    UpdateButtons();
    return;
  }
  Finish(IDOK);
}

// 0: the main menu that ran the checklist stays open, as after any entry given up.
void CDlgChecklist::OnCancel() { Finish(0); }

void CDlgChecklist::Finish(int result) {
  // The next run asks which checklist to show.
  if (pgChecklist != nullptr) pgChecklist->iPending = -1;
  Sleep(100);  // a tap on the last button must not fall through to the map
  bogChecklistOpen = FALSE;
  m_open = false;
  EndDialog(result);
}

void CDlgChecklist::Later() {
  const int count = ItemCount();
  if (m_current >= count || m_current >= count - 1) return;
  PushHistory(1);
  CString item = pgChecklist->asItems[m_current];
  const int link = pgChecklist->aiItemLinks[m_current];
  for (int i = m_current; i < count - 1; ++i) {
    pgChecklist->asItems[i] = pgChecklist->asItems[i + 1];
    pgChecklist->aiItemLinks[i] = pgChecklist->aiItemLinks[i + 1];
  }
  pgChecklist->asItems[count - 1] = item;
  pgChecklist->aiItemLinks[count - 1] = link;
  ShowItem();
  UpdateButtons();
}

void CDlgChecklist::Back() {
  if (m_historyLength == 0) return;
  const int step = m_history[--m_historyLength];
  if (step == 0) {
    if (m_current > 0) --m_current;
  } else {
    const int count = ItemCount();
    CString item = pgChecklist->asItems[count - 1];
    const int link = pgChecklist->aiItemLinks[count - 1];
    for (int i = count - 1; i > m_current; --i) {
      pgChecklist->asItems[i] = pgChecklist->asItems[i - 1];
      pgChecklist->aiItemLinks[i] = pgChecklist->aiItemLinks[i - 1];
    }
    pgChecklist->asItems[m_current] = item;
    pgChecklist->aiItemLinks[m_current] = link;
  }
  ShowItem();
  UpdateButtons();
}

CDlgSelectChecklist::CDlgSelectChecklist() : CDialog(&kSelectTemplate, nullptr) {}

BOOL CDlgSelectChecklist::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  CWnd* list = GetDlgItem(IDC_CHECKLIST_LIST);
  if (list != nullptr && gMenuFonts[2].GetSafeHandle() != nullptr) list->SetFont(&gMenuFonts[2]);
  if (list != nullptr && pgChecklist != nullptr) {
    for (int i = 0; i < pgChecklist->iNameCount; ++i)
      list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)pgChecklist->asNames[i]));
    list->SendMessage(LB_SETCURSEL, 0);
  }
  return TRUE;
}

void CDlgSelectChecklist::OnPaint() {
  CPaintDC dc(this);
  FillPageGround(*this, dc);
}

HBRUSH CDlgSelectChecklist::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (const HBRUSH ground = PageGroundBrush(dc, ctlColor, m_ground)) return ground;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgSelectChecklist::OnOK() {
  CWnd* list = GetDlgItem(IDC_CHECKLIST_LIST);
  const int chosen = list != nullptr ? static_cast<int>(list->SendMessage(LB_GETCURSEL)) : -1;
  if (chosen >= 0 && pgChecklist != nullptr) pgChecklist->iPending = chosen;
  Sleep(100);
  EndDialog(1);
}

void CDlgSelectChecklist::OnCancel() {
  Sleep(100);
  EndDialog(0);
}
