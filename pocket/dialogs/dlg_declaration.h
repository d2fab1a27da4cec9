// Main-menu entry "q*V logger": the flight declaration the glide computer records (pilot,
// glider type, call sign). Accepting a change starts a new flight record: the running
// record is emptied and the flight data are reset, under the position-source lock.
#pragma once
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/settings_page.h"

class CDlgDeclaration : public CSettingsPage {
 public:
  CDlgDeclaration();

  void OnOK() override;
  const DeclarationRecord& WorkingCopy() const { return m_copy; }

 protected:
  void InitPage() override;
  BOOL OnPageCommand(int id, int code) override;

 private:
  // Copies the three edits into the working copy (each cut after 39 characters).
  void ReadBack();
  void RunKeyboardFor(int field);

  DeclarationRecord m_copy{};
};

// The declaration's field n (0 pilot, 1 glider type, 2 call sign).
wchar_t* DeclarationField(DeclarationRecord& record, int n);
// Takes the position-source lock (waiting at most `waitMs`), then empties the running
// flight record, makes `record` the declaration and resets the flight data. FALSE, with
// nothing changed, when the lock could not be taken.
BOOL ApplyDeclaration(const DeclarationRecord& record, DWORD waitMs);
