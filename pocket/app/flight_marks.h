// The marks the pilot sets on the recorded flight (soaring start and end, the OLC-league
// sprint start), from the main menu at the latest fix and from the profile's context menu
// at a chosen fix, and the replay controls on the map.
//
// The marks are read by the optimisation, tile and position threads; they change under
// CFlightStateLock.
#pragma once

int MenuSoaringStart();  // 47
int MenuSoaringEnd();    // 54
int MenuOlcLigaStart();  // 31

// The fix recorded at time t (seconds since the first fix), -1 for none.
int ProfileFixAt(int t);
// Profile context menu, at fix n (nothing for a negative n).
void ProfileSoaringBegins(int n);  // 32807
void ProfileSoaringEnds(int n);    // 32810
void ProfileSprintStart(int n);    // 32838
void ProfileMarksReset();          // 32826

// Replay controls: 1 slower, 2 stop (after a question), 3 faster. FALSE for another control.
bool RunReplayControl(int control);
