#include "paint_lock.h"

CCriticalSection gPaintLock;
