#include "pocket/app/flight_state_lock.h"

#include "pocket/flight/opti_lock.h"
#include "pocket/map/tiles_lock.h"
#include "pocket/position/pos_source.h"

namespace {
CCriticalSection* SourceLock() {
  if (pgPosSource == nullptr) return nullptr;
  pgPosSource->m_lock.Lock();
  return &pgPosSource->m_lock;
}
}  // namespace

// Members are built in declaration order: the source lock first, then tiles, then opti.
CFlightStateLock::CFlightStateLock() : m_source(SourceLock()), m_tiles(&gTilesLock, TRUE), m_opti(&gOptiLock, TRUE) {}

CFlightStateLock::~CFlightStateLock() {
  m_opti.Unlock();
  m_tiles.Unlock();
  if (m_source != nullptr) m_source->Unlock();
}
