// The optimisation lock: guards the optimisation rows, the task checker and the fix indices
// they hold. The optimisation thread holds it for a whole pass of rows and checks; the fix
// store takes it (inside the tiles lock) while it thins its arrays; the map and the
// statistics read the rows under it. It is recursive, so the resets that take it may run
// from inside a pass.
#pragma once
#include "kernel/sync_classes.h"

extern CCriticalSection gOptiLock;
