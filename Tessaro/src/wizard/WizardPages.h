// The wizard's pages other than the device install: welcome with the install language,
// the licence agreement, the PC target folder with its search, the PC install and finish.
#pragma once

#include <atomic>
#include <string>

#include "Tessaro/src/wizard/InstallCombo.h"
#include "Tessaro/src/wizard/InstallSheet.h"
#include "Tessaro/src/wizard/PageThread.h"
#include "Tessaro/src/wizard/RichTextCtrl.h"

class CStepWelcome : public CInstallPage {
 public:
  CStepWelcome(CInstallSheet& sheet, CInstDoc& doc) : CInstallPage(129, sheet, doc) {}
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override { return 0; }

 private:
  CInstallCombo languages_;
  CInstallCombo devices_;
};

class CStepAgreement : public CInstallPage {
 public:
  CStepAgreement(CInstallSheet& sheet, CInstDoc& doc) : CInstallPage(130, sheet, doc) {}
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  CRichTextCtrl& Text() { return text_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateNext();
  CRichTextCtrl text_;
};

class CStepSelectFolder : public CInstallPage {
 public:
  CStepSelectFolder(CInstallSheet& sheet, CInstDoc& doc);
  ~CStepSelectFolder() override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateButtons();
  void StopSearch();
  void Search();
  void SetFolder(const std::string& folder, bool show);

  std::string folder;
  std::string foundFolder;
  std::atomic<bool> searching{false};
  PageThread searchThread_;
};

class CStepInstallPC : public CInstallPage {
 public:
  CStepInstallPC(CInstallSheet& sheet, CInstDoc& doc) : CInstallPage(132, sheet, doc) {}
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override;
};

// The last page says what the run installed: the headline only claims success when every
// part of the install set was put in place, and a line per part names what was and was not.
class CStepFinish : public CInstallPage {
 public:
  CStepFinish(CInstallSheet& sheet, CInstDoc& doc) : CInstallPage(134, sheet, doc) {}
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override { return TRUE; }

 private:
  std::wstring successHeadline_;  // the template's, before the product is put in
};

// Sets the text of the sheet's Next button.
void SetNextText(CPropertySheet& sheet, const std::wstring& text);
