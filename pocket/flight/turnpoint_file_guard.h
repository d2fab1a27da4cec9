// A turnpoint.txt that start-up could not read is still the pilot's file: his waypoints and
// tasks in a form this program does not understand (a copy in another text encoding, a
// damaged card). The turnpoint writer would replace it with a file generated from what was
// read, which is nothing. So start-up notes such a file and tells the pilot once, and the
// writer keeps it as "turnpoint.txt.rejected" before it writes the new one, as the settings
// file does with a settings file it rejected.
#pragma once
#include "base/cstring.h"
#include "waypoint_store.h"

// After the start-up reading of turnpoint.txt, with the waypoint reader's report of that
// file and the number of route and zone lines the route reader met. A file with content of
// which nothing was read is remembered for the writer, logged and shown to the pilot; a
// readable, empty or missing file leaves nothing to keep. TRUE for an unread file.
BOOL CheckTurnpointFileRead(const CWaypoint::FileReport& waypoints, int routeLines);

// The writer, before it replaces the file at `path`: when that is the unread file, copies
// it to path + ".rejected" (replacing an older copy). FALSE when it had to be kept and
// could not be: the file must not be replaced then.
BOOL KeepUnreadTurnpointFile(const CString& path);

// Forgets the unread file (a new start).
void ForgetUnreadTurnpointFile();
