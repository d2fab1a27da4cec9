// CInstallerApp: reads installer.xml from the program folder, runs the wizard over it and
// logs the start and the end of the run in Tessaro.log in the temp folder.
#pragma once

#include "Tessaro/src/InstDoc.h"
#include "Tessaro/src/LanguageManager.h"
#include "mfc/win_app.h"

class CInstallerApp : public CWinApp {
 public:
  // Always false: the program ends when the wizard closes.
  BOOL InitInstance() override;
  // The wizard's result (ID_WIZFINISH, IDCANCEL), -1 when the document could not be read.
  int Result() const { return result_; }
  // Whether the wizard closed after an install run that failed.
  bool InstallFailed() const { return installFailed_; }
  // What the run installed of what the install document asks for.
  CInstDoc::Outcome Outcome() const { return outcome_; }

  CLanguageManager languages;

 private:
  int result_ = -1;
  bool installFailed_ = false;
  CInstDoc::Outcome outcome_ = CInstDoc::Outcome::Nothing;
};
