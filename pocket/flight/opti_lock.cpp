#include "opti_lock.h"

CCriticalSection gOptiLock;
