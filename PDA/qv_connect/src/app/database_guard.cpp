#include "PDA/qv_connect/src/app/database_guard.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

void AskToSaveChangedDatabase(CFDRDocument& document, HWND owner) {
  CFDRDatabase& database = document.GetDatabase();
  if (!database.IsModified()) return;
  wchar_t question[512] = {};
  ::LoadString(nullptr, IDS_DATABASE_CHANGED_SAVE, question, 512);
  wchar_t title[128] = {};
  ::LoadString(nullptr, IDS_APP_TITLE, title, 128);
  if (::MessageBox(owner, question, title, MB_YESNO | MB_ICONQUESTION) == IDYES) document.SaveDatabase(owner);
}
