#include "mfc/property_sheet.h"

#include <algorithm>

#include "ui/command_bar.h"
#include "ui/string_table.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

namespace {

constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kTabHeight = 20;

// Buttons narrow down on a small screen so that Back, Next and Cancel still fit.
int gButtonWidth = kButtonWidth;

HWND MakeButton(HWND sheet, LPCTSTR text, int id, int x, int y, bool visible) {
  HWND b = ::CreateWindowEx(0, WC_BUTTON, text, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | (visible ? WS_VISIBLE : 0),
                            x, y, gButtonWidth, kButtonHeight, sheet,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  ::SendMessage(b, WM_SETFONT, ::SendMessage(sheet, WM_GETFONT, 0, 0), FALSE);
  return b;
}

}  // namespace

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : m_caption(caption) {
  m_pParentWnd = parent;
  m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) {
  TCHAR text[256];
  if (::LoadString(nullptr, captionId, text, 256) > 0) m_caption = text;
  m_pParentWnd = parent;
  m_psh.nStartPage = selectPage;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page || GetPageIndex(page) >= 0) return;
  page->m_pSheet = this;
  m_pages.push_back(page);
  if (m_tab) {
    CString text = page->GetCaption();
    TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPTSTR>(text.GetString()), 0, -1, 0};
    ::SendMessage(m_tab, TCM_INSERTITEM, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
  }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<size_t>(index)];
  if (page == m_active && m_hWnd) {
    // The neighbour takes over before the page goes.
    int next = index > 0 ? index - 1 : 1;
    m_active = nullptr;
    if (next < GetPageCount()) Activate(next, 0, false);
  }
  m_pages.erase(m_pages.begin() + index);
  if (page == m_active) m_active = nullptr;
  if (m_tab) {
    ::SendMessage(m_tab, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    ::SendMessage(m_tab, TCM_SETCURSEL, static_cast<WPARAM>(GetActiveIndex()), 0);
  }
  if (page->m_hWnd && ::IsWindow(page->m_hWnd)) page->DestroyWindow();
  page->m_pSheet = nullptr;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  return m_hWnd ? m_active : GetPage(static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const {
  return m_hWnd ? GetPageIndex(m_active) : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!m_hWnd) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  int current = GetActiveIndex();
  return Activate(index, index >= current ? 1 : -1, true);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void CPropertySheet::SetTitle(LPCTSTR title) {
  m_caption = title;
  if (m_hWnd) ::SetWindowText(m_hWnd, title);
}

void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }

CWnd* CPropertySheet::GetTabControl() const { return CWnd::FromHandle(m_tab); }

RECT CPropertySheet::PageRect() const {
  RECT c{};
  ::GetClientRect(m_hWnd, &c);
  if (IsWizard()) {
    SIZE page{0, 0};
    for (CPropertyPage* p : m_pages) {
      const DialogTemplate* t = p->m_lpDialogTemplate ? p->m_lpDialogTemplate
                                                      : platform::ui::FindDialogTemplate(MAKEINTRESOURCE(p->m_nIDTemplate));
      if (!t) continue;
      RECT r{0, 0, t->cx, t->cy};
      ::MapDialogRect(m_hWnd, &r);
      page.cx = std::max(page.cx, r.right);
      page.cy = std::max(page.cy, r.bottom);
    }
    return RECT{kMargin, kMargin, kMargin + page.cx, kMargin + page.cy};
  }
  return RECT{0, 0, c.right, c.bottom - CMDBAR_HEIGHT - kTabHeight};
}

INT_PTR CPropertySheet::DoModal() {
  // The sheet's own template: the size is set when the pages are known (OnInitDialog).
  m_sheetTemplate = DialogTemplate{};
  m_sheetTemplate.style = WS_POPUP | WS_VISIBLE | (IsWizard() ? WS_CAPTION | DS_MODALFRAME | DS_CENTER : 0);
  m_sheetTemplate.cx = 86;
  m_sheetTemplate.cy = 110;
  m_sheetTemplate.caption = m_caption.GetString();
  m_lpDialogTemplate = &m_sheetTemplate;
  m_active = nullptr;
  INT_PTR result = CDialog::DoModal();
  m_lpDialogTemplate = nullptr;
  m_tab = nullptr;
  m_active = nullptr;
  // Page windows went with the sheet; the objects stay with their owners.
  for (CPropertyPage* p : m_pages)
    if (p->m_hWnd && !::IsWindow(p->m_hWnd)) p->Detach();
  return result;
}

BOOL CPropertySheet::OnInitDialog() {
  m_tab = ::CreateWindowEx(0, (platform::ui::RegisterTabControlClass(), WC_TABCONTROL), L"", WS_CHILD | WS_VISIBLE,
                           0, 0, 10, kTabHeight, m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(AFX_IDC_TAB_CONTROL)), nullptr, nullptr);
  ::SendMessage(m_tab, WM_SETFONT, ::SendMessage(m_hWnd, WM_GETFONT, 0, 0), FALSE);
  for (size_t k = 0; k < m_pages.size(); ++k) {
    CString text = m_pages[k]->GetCaption();
    TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPTSTR>(text.GetString()), 0, -1, 0};
    ::SendMessage(m_tab, TCM_INSERTITEM, k, reinterpret_cast<LPARAM>(&item));
  }
  if (IsWizard()) LayoutWizard();
  else LayoutTabbed();
  int start = std::min<int>(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
  if (start >= 0 && !Activate(start, 1, false)) Activate(start, -1, false);
  return TRUE;
}

void CPropertySheet::LayoutTabbed() {
  MoveWindow(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  RECT c;
  GetClientRect(&c);
  ::MoveWindow(m_tab, 0, c.bottom - CMDBAR_HEIGHT - kTabHeight, c.right, kTabHeight, TRUE);
}

void CPropertySheet::LayoutWizard() {
  ::ShowWindow(m_tab, SW_HIDE);
  RECT page = PageRect();
  int width = page.right + kMargin;
  int sepY = page.bottom + kMargin;
  int buttonsY = sepY + 2 + kMargin;
  int height = buttonsY + kButtonHeight + kMargin;
  // The window grows by its frame around the wanted client area.
  RECT w, c;
  GetWindowRect(&w);
  GetClientRect(&c);
  int fw = (w.right - w.left) - c.right, fh = (w.bottom - w.top) - c.bottom;
  int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
  MoveWindow(std::max(0, (sw - width - fw) / 2), std::max(0, (sh - height - fh) / 2), width + fw, height + fh);
  HWND sep = ::CreateWindowEx(0, WC_STATIC, L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, sepY, width, 2, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(AFX_IDC_WIZ_SEPARATOR)), nullptr, nullptr);
  (void)sep;
  bool help = (m_psh.dwFlags & PSH_HASHELP) != 0;
  int buttons = help ? 4 : 3;
  gButtonWidth = std::max(40, std::min(kButtonWidth, (width - (buttons + 1) * kMargin) / buttons));
  const int bw = gButtonWidth;
  int x = width - kMargin - bw;
  if (help) {
    MakeButton(m_hWnd, L"Help", IDHELP, x, buttonsY, true);
    x -= bw + kMargin;
  }
  MakeButton(m_hWnd, L"Cancel", IDCANCEL, x, buttonsY, true);
  x -= bw + kMargin;
  MakeButton(m_hWnd, L"Next >", ID_WIZNEXT, x, buttonsY, true);
  MakeButton(m_hWnd, L"Finish", ID_WIZFINISH, x, buttonsY, false);
  x -= bw;
  MakeButton(m_hWnd, L"< Back", ID_WIZBACK, x, buttonsY, true);
  SetDefID(ID_WIZNEXT);
}

bool CPropertySheet::Activate(int index, int step, bool leave) {
  CPropertyPage* old = m_active;
  if (index < 0 || index >= GetPageCount()) return false;
  if (leave && old && old->m_hWnd && !old->OnKillActive()) return false;
  RECT area = PageRect();
  while (index >= 0 && index < GetPageCount()) {
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (!page->CreatePage(this)) return false;
    ::MoveWindow(page->m_hWnd, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    m_active = page;
    if (page->OnSetActive()) {
      // The page's hook may have added or removed pages: look it up again.
      for (CPropertyPage* p : m_pages)
        if (p != page && p->m_hWnd) ::ShowWindow(p->m_hWnd, SW_HIDE);
      ::ShowWindow(page->m_hWnd, SW_SHOW);
      if (m_tab) ::SendMessage(m_tab, TCM_SETCURSEL, static_cast<WPARAM>(GetPageIndex(page)), 0);
      return true;
    }
    m_active = old;
    if (page != old) ::ShowWindow(page->m_hWnd, SW_HIDE);
    if (step == 0) break;
    index = GetPageIndex(page) + step;
  }
  m_active = old && GetPageIndex(old) >= 0 ? old : nullptr;
  if (m_tab && m_active) ::SendMessage(m_tab, TCM_SETCURSEL, static_cast<WPARAM>(GetPageIndex(m_active)), 0);
  return false;
}

int CPropertySheet::IndexOfTemplate(LRESULT templateId) const {
  for (size_t k = 0; k < m_pages.size(); ++k)
    if (static_cast<LRESULT>(m_pages[k]->m_nIDTemplate) == templateId) return static_cast<int>(k);
  return -1;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  if (m_hWnd) ::SendMessage(m_hWnd, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

void CPropertySheet::SetFinishText(LPCTSTR text) {
  if (m_hWnd) ::SendMessage(m_hWnd, PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(text));
}

BOOL CPropertySheet::PressButton(int button) {
  CPropertyPage* page = m_active;
  switch (button) {
    case PSBTN_BACK:
    case PSBTN_NEXT: {
      if (!page) return FALSE;
      int step = button == PSBTN_NEXT ? 1 : -1;
      LRESULT to = button == PSBTN_NEXT ? page->OnWizardNext() : page->OnWizardBack();
      if (to == -1) return TRUE;
      int index = to == 0 ? GetPageIndex(page) + step : IndexOfTemplate(to);
      if (index >= 0) Activate(index, step, true);
      return TRUE;
    }
    case PSBTN_FINISH:
      if (page && !page->OnWizardFinish()) return TRUE;
      EndDialog(ID_WIZFINISH);
      return TRUE;
    case PSBTN_OK:
      if (page && page->m_hWnd && !page->OnKillActive()) return TRUE;
      for (CPropertyPage* p : m_pages)
        if (p->m_hWnd) p->OnOK();
      EndDialog(IDOK);
      return TRUE;
    case PSBTN_CANCEL:
      if (page && page->m_hWnd && !page->OnQueryCancel()) return TRUE;
      for (CPropertyPage* p : m_pages)
        if (p->m_hWnd) p->OnCancel();
      EndDialog(IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  switch (LOWORD(wParam)) {
    case ID_WIZBACK: return PressButton(PSBTN_BACK);
    case ID_WIZNEXT: return PressButton(PSBTN_NEXT);
    case ID_WIZFINISH: return PressButton(PSBTN_FINISH);
    case IDOK: return PressButton(IsWizard() ? PSBTN_NEXT : PSBTN_OK);
    case IDCANCEL: return PressButton(PSBTN_CANCEL);
  }
  return FALSE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* n = reinterpret_cast<NMHDR*>(lParam);
  if (n && n->hwndFrom == m_tab && m_tab) {
    if (n->code == TCN_SELCHANGING) {
      // The page being left may keep the sheet on it.
      *result = (m_active && m_active->m_hWnd && !m_active->OnKillActive()) ? TRUE : FALSE;
      return TRUE;
    }
    if (n->code == TCN_SELCHANGE) {
      int want = static_cast<int>(::SendMessage(m_tab, TCM_GETCURSEL, 0, 0));
      int from = GetActiveIndex();
      if (!Activate(want, want >= from ? 1 : -1, false)) Activate(from, 0, false);
      *result = 0;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PSM_SETWIZBUTTONS: {
      DWORD flags = static_cast<DWORD>(lParam);
      bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
      if (HWND b = ::GetDlgItem(m_hWnd, ID_WIZBACK)) ::EnableWindow(b, (flags & PSWIZB_BACK) != 0);
      if (HWND n = ::GetDlgItem(m_hWnd, ID_WIZNEXT)) {
        ::EnableWindow(n, (flags & PSWIZB_NEXT) != 0);
        ::ShowWindow(n, finish ? SW_HIDE : SW_SHOW);
      }
      if (HWND f = ::GetDlgItem(m_hWnd, ID_WIZFINISH)) {
        ::EnableWindow(f, (flags & PSWIZB_FINISH) != 0);
        ::ShowWindow(f, finish ? SW_SHOW : SW_HIDE);
      }
      SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
      return 0;
    }
    case PSM_SETFINISHTEXT:
      if (HWND f = ::GetDlgItem(m_hWnd, ID_WIZFINISH)) {
        ::SetWindowText(f, reinterpret_cast<LPCTSTR>(lParam));
        ::ShowWindow(f, SW_SHOW);
        if (HWND n = ::GetDlgItem(m_hWnd, ID_WIZNEXT)) ::ShowWindow(n, SW_HIDE);
        if (HWND b = ::GetDlgItem(m_hWnd, ID_WIZBACK)) ::ShowWindow(b, SW_HIDE);
      }
      return 0;
    case PSM_PRESSBUTTON:
      PressButton(static_cast<int>(wParam));
      return 0;
    case PSM_SETCURSEL:
      return SetActivePage(static_cast<int>(wParam));
    case PSM_GETTABCONTROL:
      return reinterpret_cast<LRESULT>(m_tab);
    case PSM_GETCURRENTPAGEHWND:
      return reinterpret_cast<LRESULT>(m_active ? m_active->m_hWnd : nullptr);
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
