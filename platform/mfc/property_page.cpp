#include "mfc/property_page.h"

#include "mfc/property_sheet.h"
#include "ui/string_table.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId, nullptr), m_nIDCaption(captionId) {}

CPropertyPage::~CPropertyPage() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

CString CPropertyPage::GetCaption() const {
  if (m_nIDCaption) {
    TCHAR text[256];
    if (::LoadString(nullptr, m_nIDCaption, text, 256) > 0) return CString(text);
  }
  const DialogTemplate* t = m_lpDialogTemplate ? m_lpDialogTemplate
                                               : platform::ui::FindDialogTemplate(MAKEINTRESOURCE(m_nIDTemplate));
  return CString(t && t->caption ? t->caption : L"");
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet) {
  if (m_hWnd && ::IsWindow(m_hWnd)) return TRUE;
  const DialogTemplate* t = m_lpDialogTemplate ? m_lpDialogTemplate
                                               : platform::ui::FindDialogTemplate(MAKEINTRESOURCE(m_nIDTemplate));
  if (!t) return FALSE;
  // The page lies inside the sheet: a child without frame or caption, placed by the sheet.
  m_childTemplate = *t;
  m_childTemplate.style = (t->style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_BORDER | WS_DLGFRAME |
                                        DS_MODALFRAME | DS_CENTER)) | WS_CHILD | DS_CONTROL;
  m_childTemplate.x = 0;
  m_childTemplate.y = 0;
  m_firstSetActive = true;
  const DialogTemplate* keep = m_lpDialogTemplate;
  BOOL ok = CreateIndirect(&m_childTemplate, sheet);
  m_lpDialogTemplate = keep;
  return ok;
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation follows OnInitDialog, which has filled the controls already.
  if (m_firstSetActive) m_firstSetActive = false;
  else UpdateData(FALSE);
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A page never ends itself: OK and Cancel belong to the sheet.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  WORD id = LOWORD(wParam);
  if ((id == IDOK || id == IDCANCEL) && m_pSheet && m_pSheet->m_hWnd)
    return static_cast<BOOL>(::SendMessage(m_pSheet->m_hWnd, WM_COMMAND, wParam, lParam) || TRUE);
  return FALSE;
}
