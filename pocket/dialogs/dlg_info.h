// A read-only page: the position, the date, the centre of the map screen with its sunrise
// and sunset (UTC), and the device identification.
#pragma once
#include "pocket/dialogs/field_dialog.h"
#include "pocket/dialogs/info_text.h"

inline constexpr int IDC_INFO_TEXT = 1046;

class CDlgInfo : public CFieldDialog {
 public:
  explicit CDlgInfo(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  // What the page shows, read from the fix store, the display state and the clock.
  static InfoInputs CurrentInputs();

 protected:
  void OnPaint() override;
};
