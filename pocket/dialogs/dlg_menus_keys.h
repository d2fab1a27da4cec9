// Main-menu entry "Menus and keys": chooses the entry on each button of the four main-menu
// pages, on nine hardware keys pressed once, twice or three times and on the four screen
// corners. Changes take effect at once (gActionSlots); Esc puts back the table as it was
// when the editor opened. The key and corner rows show their cells as buttons named after
// the key or corner; a key released on the editor selects its cell too.
#pragma once
#include "pocket/dialogs/action_editor.h"
#include "pocket/dialogs/settings_page.h"

class CDlgMenusAndKeys : public CSettingsPage {
 public:
  CDlgMenusAndKeys();

  void OnOK() override;
  void OnCancel() override;

  // Left with OK (the changes stay and are worth saving).
  bool Accepted() const { return m_accepted; }
  int Row() const { return m_row; }
  int SelectedCell() const { return m_cell; }
  // What the buttons and the list do, for tests and scripts.
  void ChooseRow(int row);
  void TapCell(int cell);
  void ChooseEntry(int entry);  // the list's selection changed to `entry` (-1 ".....")
  void ClearCell();

 protected:
  void InitPage() override;
  BOOL OnPageCommand(int id, int code) override;
  void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT /*ch*/, UINT /*repeat*/, UINT /*flags*/) override {}
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override;

 private:
  void ShowCells();
  CString CellText(int cell) const;
  void UpdateControls();
  void Refused(ActionEditResult result);
  void SelectListEntry(int entry);

  CActionEditor m_editor;
  int m_row = 0;
  int m_cell = -1;
  bool m_accepted = false;
};
