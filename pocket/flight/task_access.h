// Read access to the current point of a task, for the dialogs and the commands. Task -1 is
// the current task of the store.
#pragma once
#include "base/cstring.h"

struct STurnpointPosition {
  float latitude;   // radians; -1.0 when the task has no points
  float longitude;  // radians; 0.0 when the task has no points
};

STurnpointPosition GetTurnpointPosition(int task);
CString GetTaskName(int task);
// The name of the task's current point record.
CString GetTurnpointName(int task);
