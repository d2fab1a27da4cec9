// Main-menu entry "Menus and keys": chooses the entry on each button of the four main-menu
// pages, on nine hardware keys pressed once, twice or three times and on the four screen
// corners. Changes take effect at once (gActionSlots); Esc puts back the table as it was
// when the editor opened. The key and corner rows show the picture of the device's keys with a
// callout for each key or corner; a tap on one, or the key released on the editor, selects it.
#pragma once
#include "pocket/dialogs/action_editor.h"
#include "pocket/dialogs/key_picture.h"
#include "pocket/dialogs/owner_draw_button.h"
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
  void OnPaint() override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void ShowCells();
  CString CellText(int cell) const;
  void UpdateControls();
  void Refused(ActionEditResult result);
  void SelectListEntry(int entry);
  // A cell's mark (menu rows: its button; key and corner rows: the picture's callouts).
  void MarkCell(int cell, bool marked);
  // A cell's new assignment shown.
  void ShowAssignment(int cell);
  // Where the key picture goes: from (5, 5) to left of the "Corner" button, down to its bottom.
  RECT PictureArea() const;

  CActionEditor m_editor;
  COwnerDrawButton m_rowButtons[8];
  COwnerDrawButton m_cellButtons[kActionColumns];
  CKeyPicture m_picture;
  int m_row = 0;
  int m_cell = -1;
  bool m_accepted = false;
};
