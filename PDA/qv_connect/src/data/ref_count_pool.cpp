#include "ref_count_pool.h"

CRefCountPool& CRefCountPool::Instance() {
  // A function-local object: made before the first record, gone after the last one that
  // was made after it.
  static CRefCountPool pool;
  return pool;
}

CRefCountPool::CRefCountPool() { InitializeCriticalSection(&m_lock); }

CRefCountPool::~CRefCountPool() {
  for (char* chunk : m_chunks) delete[] chunk;
  DeleteCriticalSection(&m_lock);
}

LONG* CRefCountPool::Alloc() {
  EnterCriticalSection(&m_lock);
  LONG* cell = nullptr;
  if (!m_freeList.empty()) {
    cell = m_freeList.back();
    m_freeList.pop_back();
  } else {
    // Chunk sizes grow by half each time and stop being multiples of the cell size after a
    // dozen chunks: a tail shorter than a cell is left unused rather than handed out.
    if (m_bytesLeft < kCellSize) {
      char* chunk = new char[m_nextChunkSize];
      m_chunks.push_back(chunk);
      m_position = chunk;
      m_bytesLeft = m_nextChunkSize;
      m_nextChunkSize = m_nextChunkSize * 3 / 2;
    }
    cell = reinterpret_cast<LONG*>(m_position);
    m_position += kCellSize;
    m_bytesLeft -= kCellSize;
  }
  LeaveCriticalSection(&m_lock);
  return cell;
}

void CRefCountPool::Free(LONG* cell) {
  if (!cell) return;
  EnterCriticalSection(&m_lock);
  m_freeList.push_back(cell);
  LeaveCriticalSection(&m_lock);
}
