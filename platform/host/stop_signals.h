// SIGINT and SIGTERM as a request to end the program cleanly. The handler only notes the
// signal (an atomic store is all a handler may safely do); the UI thread looks at
// StopSignal from its loop and ends the program along its normal close path. A second
// signal of either kind ends the program at once, as a user pressing Ctrl-C again expects.
#pragma once

namespace platform::host {

// Installs the handlers for SIGINT and SIGTERM.
void CatchStopSignals();

// The number of the first stop signal received; 0 while none came.
int StopSignal();

}  // namespace platform::host
