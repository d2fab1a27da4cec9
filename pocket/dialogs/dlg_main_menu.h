// The main menu: one of four pages of nine large owner-drawn buttons, whose entries come from
// the action assignment (rows 0, 2, 4 and 7). A button runs its entry directly (the workers
// are already paused while the menu is open); "<<<" and ">>>" turn the page round. The modal
// result is the page to open next, negative to close.
#pragma once
#include "mfc/framework.h"
#include "pocket/dialogs/owner_draw_button.h"
#include "pocket/dialogs/page_ground.h"

class CDlgMainMenu : public CGroundDialog {
 public:
  CDlgMainMenu();

  // The page (0..3) shown by the next DoModal.
  int m_page = 0;
  // The dialog ended itself (a button, a page turn or cancel). A run ended from outside,
  // as when the program quits under it, returns what the framework chose, which is no page.
  BOOL m_ended = FALSE;

  // Screen points of button n (0..8), of ">>>", "<<<" and "Esc", for input scripts.
  static POINT ButtonCentre(int n);
  static POINT NextCentre();
  static POINT PreviousCentre();
  static POINT CloseCentre();

  // The text button n shows: its entry's wrapped title, or empty.
  CString ButtonText(int n) const;
  // The font a button's title was fitted with (20 or 16 pixels).
  CFont* ButtonFont(int n) { return m_buttons[n].GetFont(); }

  BOOL OnInitDialog() override;
  void OnCancel() override { End(-1); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void RunButton(int n);
  void End(int next);
  void SetTitle(int n, const CString& title);

  COwnerDrawButton m_buttons[9];
};
