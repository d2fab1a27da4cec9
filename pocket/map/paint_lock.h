// Held around every frame the paint thread draws; the application creates the program's
// other locks after it.
#pragma once
#include "kernel/sync_classes.h"

extern CCriticalSection gPaintLock;
