// The count cells of the counted pointers. Turnpoint files hold thousands of turnpoints,
// each shared by the list, routes and upload buffers: the cells come from large chunks and
// are recycled through a free list, so a count never costs a heap allocation of its own.
#pragma once

#include <vector>

#include "base/wintypes.h"
#include "kernel/critical_section.h"

class CRefCountPool {
 public:
  // The program's one pool; made on first use, which is before any record exists.
  static CRefCountPool& Instance();

  CRefCountPool();
  virtual ~CRefCountPool();
  CRefCountPool(const CRefCountPool&) = delete;
  CRefCountPool& operator=(const CRefCountPool&) = delete;

  // A 4-byte cell, not initialised (callers store 1). The last cell handed back comes first.
  LONG* Alloc();
  // A null cell is ignored.
  void Free(LONG* cell);

  // Size in bytes of the chunk the pool takes next (for tests of its growth).
  size_t NextChunkSize() const { return m_nextChunkSize; }

 private:
  static constexpr size_t kCellSize = 4;
  static constexpr size_t kFirstChunkSize = 8192;

  size_t m_nextChunkSize = kFirstChunkSize;
  char* m_position = nullptr;
  size_t m_bytesLeft = 0;
  std::vector<LONG*> m_freeList;  // cells handed back; the last one is reused first
  std::vector<char*> m_chunks;
  CRITICAL_SECTION m_lock;
};
