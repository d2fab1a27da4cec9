#include "mfc/rich_edit_ctrl.h"

BOOL AfxInitRichEdit() {
  platform::ui::RegisterRichEditClass();
  return TRUE;
}

BOOL AfxInitRichEdit2() { return AfxInitRichEdit(); }
