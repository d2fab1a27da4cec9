// The start-up window: shown while the navigation data load, with the program version and
// one count per loading step (0 airports, 1 turnpoints, 2 airspaces, 3 restored fixes).
// Modeless; the caller destroys it.
#pragma once

#include "mfc/framework.h"
#include "pocket/dialogs/page_ground.h"

class CDlgStartup : public CGroundDialog {
 public:
  explicit CDlgStartup(CWnd* parent);
  ~CDlgStartup() override;

  // Creates the modeless window; 1 on success.
  BOOL Create();
  // Shows count as "%4d" in the step's row and repaints the row at once (the loaders run
  // on the user-interface thread, so no message loop would show it otherwise).
  void SetCount(int step, int count);

  BOOL OnInitDialog() override;
};
