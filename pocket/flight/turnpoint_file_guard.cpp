#include "turnpoint_file_guard.h"

#include "kernel/file_ops.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/file_helpers.h"
#include "pocket/core/log_file.h"

namespace {
CString gUnreadFile;

CString KeptPath(const CString& path) { return path + L".rejected"; }
}  // namespace

BOOL CheckTurnpointFileRead(const CWaypoint::FileReport& waypoints, int routeLines) {
  gUnreadFile.Empty();
  if (waypoints.path.IsEmpty() || waypoints.contentLines == 0 || waypoints.stored > 0 || routeLines > 0) return FALSE;
  gUnreadFile = waypoints.path;
  const CString kept = KeptPath(gUnreadFile);
  WriteLogLine(L"W: Turnpoint file %s could not be read; it will be kept as %s\r\n", gUnreadFile.GetString(),
               kept.GetString());
  CString text;
  text.Format(L"pocket*Sorvane could not read the turnpoint file\r\n\r\n'%s'\r\n\r\nNo waypoints or tasks were loaded "
              L"from it. Before turnpoints and tasks are saved, the file is kept as\r\n\r\n'%s'.",
              gUnreadFile.GetString(), kept.GetString());
  CoreMessageBox(text, kMbOk);
  return TRUE;
}

BOOL KeepUnreadTurnpointFile(const CString& path) {
  if (gUnreadFile.IsEmpty() || path != gUnreadFile) return TRUE;
  // Removed meanwhile: nothing left to keep.
  if (!PathExists(path, FALSE)) {
    gUnreadFile.Empty();
    return TRUE;
  }
  const CString kept = KeptPath(path);
  SetReadOnlyAttr(kept, FALSE);
  if (!CopyFile(path, kept, FALSE)) {
    WriteLogLine(L"E: Unable to keep the unread turnpoint file as %s; it is not overwritten\r\n", kept.GetString());
    return FALSE;
  }
  WriteLogLine(L"W: Unread turnpoint file kept as %s\r\n", kept.GetString());
  gUnreadFile.Empty();
  return TRUE;
}

void ForgetUnreadTurnpointFile() { gUnreadFile.Empty(); }
