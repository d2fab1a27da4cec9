// CPropertySheet: a modal sheet of property pages. As a tabbed sheet it fills the screen:
// the pages above, the tabs (one per page, its caption) below them and a band at the bottom
// kept free for a command bar; it has no OK or Cancel button of its own (Enter ends it with
// IDOK, Escape and WM_CLOSE with IDCANCEL). In wizard mode (PSH_WIZARD in m_psh.dwFlags,
// set by SetWizardMode) it is a centred window with Back, Next, Finish, Cancel and Help
// below a separator line, and DoModal answers ID_WIZFINISH or IDCANCEL.
//
// Pages may be added and removed while the sheet runs, also from a page's own hooks. A page
// is created the first time it becomes active. A page that refuses activation is skipped in
// the direction of travel.
#pragma once

#include <vector>

#include "mfc/property_page.h"
#include "ui/tab_control.h"

#ifndef SS_ETCHEDHORZ
#define SS_ETCHEDHORZ 0x00000010L
#endif

#define PSH_WIZARD 0x00000020
#define PSH_HASHELP 0x00000200

#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_CANCEL 5

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_SETFINISHTEXT (WM_USER + 121)

// Control identifiers of the sheet.
#define IDHELP 9
#define AFX_IDC_TAB_CONTROL 12320
#define ID_APPLY_NOW 12321
#define ID_WIZBACK 12323
#define ID_WIZNEXT 12324
#define ID_WIZFINISH 12325
#define AFX_IDC_WIZ_SEPARATOR 12326

struct PROPSHEETHEADER {
  DWORD dwFlags = PSH_HASHELP;
  UINT nStartPage = 0;
};

class CPropertySheet : public CDialog {
 public:
  DECLARE_DYNAMIC(CPropertySheet)
  explicit CPropertySheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(LPCTSTR title);
  void SetWizardMode();
  bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
  void SetWizardButtons(DWORD flags);
  void SetFinishText(LPCTSTR text);
  BOOL PressButton(int button);
  CWnd* GetTabControl() const;
  // The rectangle the pages take, in sheet client coordinates.
  RECT PageRect() const;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

  PROPSHEETHEADER m_psh;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Makes page `index` active, skipping pages that refuse by `step` (+1, -1; 0 = no skip).
  // `leave` asks the active page first (OnKillActive).
  bool Activate(int index, int step, bool leave);
  void LayoutWizard();
  void LayoutTabbed();
  int IndexOfTemplate(LRESULT templateId) const;

  std::vector<CPropertyPage*> m_pages;
  CPropertyPage* m_active = nullptr;
  CString m_caption;
  DialogTemplate m_sheetTemplate{};
  HWND m_tab = nullptr;
};
