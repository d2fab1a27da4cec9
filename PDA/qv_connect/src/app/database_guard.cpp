#include "PDA/qv_connect/src/app/database_guard.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

bool AskToSaveChangedDatabase(CFDRDocument& document, HWND owner) {
  CFDRDatabase& database = document.GetDatabase();
  if (!database.IsModified()) return true;
  wchar_t question[512] = {};
  ::LoadString(nullptr, IDS_DATABASE_CHANGED_SAVE, question, 512);
  wchar_t title[128] = {};
  ::LoadString(nullptr, IDS_APP_TITLE, title, 128);
  switch (::MessageBox(owner, question, title, MB_YESNO | MB_ICONQUESTION)) {
    case IDYES:
      document.SaveDatabase(owner);
      return true;
    case IDNO:
      QV_LOG_INFO(L"the changes to the turnpoints were not saved (No)");
      return true;
    default:
      QV_LOG_INFO(L"the question was ended unanswered: the changes to the turnpoints were not saved");
      return false;
  }
}
