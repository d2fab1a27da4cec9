// The end of a run that nobody ends by hand: the limit of a bounded run, or SIGINT or
// SIGTERM. Both take the path of any other close of the main window, without the QUIT
// entry's question: the view's destruction stops the threads, saves the settings and the
// turnpoint file, keeps the recovery file of a flight in progress for the next start (the
// pilot did not end the flight) and closes the log.
#pragma once

class CScreenshotClock;

// Watches for the end from a timer of the calling (user-interface) thread, which must run
// the application's message loop. `runSeconds` 0: no limit, only the signals. With `shots`,
// a bounded run ends only once its last picture is written.
void WatchForRunEnd(int runSeconds, const CScreenshotClock* shots);
