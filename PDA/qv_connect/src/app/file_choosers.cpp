/*
 * Passes each request for a folder or file to the function installed for it in one shared set;
 * while none is installed, it logs an error and answers an empty text, which callers cannot tell
 * from a cancel.
 */
#include "PDA/qv_connect/src/app/file_choosers.h"

#include "PDA/qv_connect/src/common/debug_log.h"

// Built on the first call and handed out by reference, so a chooser put in here takes effect at
// the next request.
FileChoosers& GetFileChoosers() {
  static FileChoosers choosers;
  return choosers;
}

CString BrowseForFolder() {
  if (GetFileChoosers().browseForFolder) return GetFileChoosers().browseForFolder();
  QV_LOG_ERROR(L"no folder chooser");
  return CString();
}

CString BrowseForFileOfTypes(CFDRDatabase& database, int& filterIndex) {
  if (GetFileChoosers().browseForFileOfTypes) return GetFileChoosers().browseForFileOfTypes(database, filterIndex);
  QV_LOG_ERROR(L"no file chooser");
  return CString();
}

CString BrowseForFile(const CString& filterName, const CString& extension) {
  if (GetFileChoosers().browseForFile) return GetFileChoosers().browseForFile(filterName, extension);
  QV_LOG_ERROR(L"no file chooser");
  return CString();
}
