// The locks around a change, made on the user-interface thread while the workers run, of
// state the worker threads read: the flight marks of the fix store, the flown task and its
// target point. The position thread reads them under the position-source lock, the tile
// and paint threads under gTilesLock, the optimisation thread and the task checker under
// gOptiLock; they are taken in that order, the program's lock order.
#pragma once
#include "kernel/sync_classes.h"

class CFlightStateLock {
 public:
  CFlightStateLock();
  ~CFlightStateLock();
  CFlightStateLock(const CFlightStateLock&) = delete;
  CFlightStateLock& operator=(const CFlightStateLock&) = delete;

 private:
  CCriticalSection* m_source;
  CSingleLock m_tiles;
  CSingleLock m_opti;
};
