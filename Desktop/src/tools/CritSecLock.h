// Holds a critical section for the lifetime of the object.
#pragma once

#include "kernel/critical_section.h"

class CCritSecLock {
 public:
  explicit CCritSecLock(CRITICAL_SECTION* section) : section_(section) { EnterCriticalSection(section_); }
  ~CCritSecLock() { LeaveCriticalSection(section_); }
  CCritSecLock(const CCritSecLock&) = delete;
  CCritSecLock& operator=(const CCritSecLock&) = delete;

 private:
  CRITICAL_SECTION* section_;
};
