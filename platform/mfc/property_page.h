// CPropertyPage: one page of a property sheet, a child dialog made from its template when
// the sheet first shows it. The hooks are called by the sheet: OnSetActive (FALSE refuses
// the page), OnKillActive (FALSE keeps it), OnOK and OnCancel when the sheet ends (safe on a
// page never shown: the base versions touch no window), OnQueryCancel, and the wizard's
// OnWizardBack/OnWizardNext (0 = the neighbour, -1 = stay, else the template id of the page
// to go to) and OnWizardFinish (FALSE keeps the wizard open).
#pragma once

#include "base/cstring.h"
#include "mfc/dialog_class.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  DECLARE_DYNAMIC(CPropertyPage)
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  ~CPropertyPage() override;

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  void OnOK() override;
  void OnCancel() override;
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  virtual BOOL OnWizardFinish();

  // The tab text: the caption id's string, else the template's caption.
  CString GetCaption() const;
  CPropertySheet* GetSheet() const { return m_pSheet; }

  // Creates the page window as a child of the sheet (nothing when it exists).
  BOOL CreatePage(CPropertySheet* sheet);

  CPropertySheet* m_pSheet = nullptr;
  UINT m_nIDCaption = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  DialogTemplate m_childTemplate{};
  bool m_firstSetActive = true;
};
