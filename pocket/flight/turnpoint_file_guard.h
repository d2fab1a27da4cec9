// A turnpoint.txt that start-up could not read, or not read whole, is still the pilot's
// file: his waypoints and tasks in a form this program does not understand (a copy in
// another text encoding, a damaged card), or lines of it the readers cannot take (a
// position in another form, more waypoints than the store holds, a task over a turnpoint
// the file does not hold). The turnpoint writer replaces the file with what was read. So
// start-up notes what was not read and tells the pilot once; the writer keeps in the file
// the lines it can (waypoint lines and "*" comments, CWaypoint::KeptLines), and where lines
// are left that it cannot, it copies the file as it was to "turnpoint.txt.rejected" before
// it writes the first new one, as the settings file does with a settings file it rejected.
#pragma once
#include "base/cstring.h"
#include "waypoint_store.h"

// After the start-up reading of turnpoint.txt, with the waypoint reader's report of that
// file and the route reader's count of route and zone lines and of those it could not take
// whole. A file with content of which nothing was read, or with lines the writer cannot
// keep in it, is remembered for the writer; what was not read is logged and shown to the
// pilot. TRUE when the file is to be kept whole.
BOOL CheckTurnpointFileRead(const CWaypoint::FileReport& waypoints, int routeLines,
                            const LinesNotRead& routeLinesNotRead);

// The writer, before it replaces the file at `path`: when that is the file to keep, copies
// it to path + ".rejected" (replacing an older copy). FALSE when it had to be kept and
// could not be: the file must not be replaced then.
BOOL KeepTurnpointFileAsRead(const CString& path);

// Forgets the file to keep (a new start).
void ForgetTurnpointFileToKeep();
