// Main-menu entry "Settings": the flight-computer page (a connected flight computer, the
// automatic circle mode, the current wind's minimum quality, the automatic checklist) and
// the operation-mode page (replay loop, IGC file only after a flight, the virtual
// navigation key, the checklist after a logger connection, the mode of operation).
#pragma once
#include "pocket/dialogs/settings_page.h"

class CDlgFlightComputer : public CSettingsPage {
 public:
  CDlgFlightComputer();

 protected:
  void InitPage() override;
  void Apply() override;
  BOOL OnPageCommand(int id, int code) override;

 private:
  void UpdateEnabling();
};

class CDlgOperationMode : public CSettingsPage {
 public:
  CDlgOperationMode();

 protected:
  void InitPage() override;
  void Apply() override;
};

// Fills a list with the checklist names, each carrying its index.
void FillChecklistList(const PageList& list);
