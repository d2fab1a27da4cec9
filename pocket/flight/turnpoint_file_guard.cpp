#include "turnpoint_file_guard.h"

#include "kernel/file_ops.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/file_helpers.h"
#include "pocket/core/log_file.h"

namespace {
CString gFileToKeep;

CString KeptPath(const CString& path) { return path + L".rejected"; }

void TellUnreadFile(const CString& path) {
  const CString kept = KeptPath(path);
  WriteLogLine(L"W: Turnpoint file %s could not be read; it will be kept as %s\r\n", path.GetString(),
               kept.GetString());
  CString text;
  text.Format(L"pocket*Sorvane could not read the turnpoint file\r\n\r\n'%s'\r\n\r\nNo waypoints or tasks were loaded "
              L"from it. Before turnpoints and tasks are saved, the file is kept as\r\n\r\n'%s'.",
              path.GetString(), kept.GetString());
  CoreMessageBox(text, kMbOk);
}

// Lines of a file read in part: the first of both readers' and where they are kept.
void TellLinesNotRead(const CWaypoint::FileReport& waypoints, const LinesNotRead& routes, BOOL keepWhole) {
  const LinesNotRead& first =
      routes.count > 0 && (waypoints.notRead.count == 0 || routes.firstNumber < waypoints.notRead.firstNumber)
          ? routes
          : waypoints.notRead;
  const int count = waypoints.notRead.count + routes.count;
  WriteLogLine(L"W: Turnpoint file %s: %d line%s could not be read (the first is line %d)%s\r\n",
               waypoints.path.GetString(), count, count == 1 ? L"" : L"s", first.firstNumber,
               keepWhole ? L"; the file will be kept as it is" : L"; kept in the file");
  CString after = count == 1 ? L"It is not used" : L"They are not used";
  if (waypoints.storeFull) after.AppendFormat(L": pocket*Sorvane holds at most %d waypoints", CWaypoint::kMaxWaypoints);
  after += L".";
  if (waypoints.notReadKept > 0) after += L" Waypoint lines stay in the file as they are.";
  if (keepWhole)
    after.AppendFormat(L"\r\n\r\nBefore turnpoints and tasks are saved, the file is kept as\r\n\r\n'%s'.",
                       KeptPath(waypoints.path).GetString());
  CoreMessageBox(LinesNotReadText(L"turnpoint file", waypoints.path, count, first.firstNumber, first.first, after),
                 kMbOk);
}
}  // namespace

BOOL CheckTurnpointFileRead(const CWaypoint::FileReport& waypoints, int routeLines,
                            const LinesNotRead& routeLinesNotRead) {
  gFileToKeep.Empty();
  if (waypoints.path.IsEmpty()) return FALSE;
  if (waypoints.contentLines > 0 && waypoints.stored == 0 && routeLines == 0) {
    // Nothing of it was read: the whole file is kept, and none of its lines in the new one.
    gWaypoint.ForgetKeptLines();
    gFileToKeep = waypoints.path;
    TellUnreadFile(gFileToKeep);
    return TRUE;
  }
  const BOOL keepWhole = waypoints.keepsWholeFile || routeLinesNotRead.count > 0;
  if (keepWhole) gFileToKeep = waypoints.path;
  if (waypoints.notRead.count + routeLinesNotRead.count > 0)
    TellLinesNotRead(waypoints, routeLinesNotRead, keepWhole);
  else if (keepWhole)
    WriteLogLine(L"W: Turnpoint file %s has comment lines a save does not keep; it will be kept as %s\r\n",
                 waypoints.path.GetString(), KeptPath(waypoints.path).GetString());
  return keepWhole;
}

BOOL KeepTurnpointFileAsRead(const CString& path) {
  if (gFileToKeep.IsEmpty() || path != gFileToKeep) return TRUE;
  // Removed meanwhile: nothing left to keep.
  if (!PathExists(path, FALSE)) {
    gFileToKeep.Empty();
    return TRUE;
  }
  const CString kept = KeptPath(path);
  SetReadOnlyAttr(kept, FALSE);
  if (!CopyFile(path, kept, FALSE)) {
    WriteLogLine(L"E: Unable to keep the turnpoint file as %s; it is not overwritten\r\n", kept.GetString());
    return FALSE;
  }
  WriteLogLine(L"W: Turnpoint file kept as %s\r\n", kept.GetString());
  gFileToKeep.Empty();
  return TRUE;
}

void ForgetTurnpointFileToKeep() { gFileToKeep.Empty(); }
