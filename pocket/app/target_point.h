// Main-menu entries that step the target point of the flown task.
#pragma once

int MenuNextTaskPoint();      // 48: after the last point back to the first
int MenuPreviousTaskPoint();  // 49: from the first to the last
// The same step for a caller that already keeps the readers out (the task checker, under
// gOptiLock on the optimisation thread): the target point moves, the captions and the
// navigation figures follow.
void StepTargetPointHeld(int step);
