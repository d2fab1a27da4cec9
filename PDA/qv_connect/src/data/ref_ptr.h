// CRefPtr: the counted pointer through which turnpoints, routes and file filters are
// shared. Two words: the count cell (from CRefCountPool) and the object. Every pointer,
// also a null one, owns a cell, so copying never has to test for null. Counts change only
// atomically, so copies and releases are safe on any thread; the last release deletes the
// object through its virtual destructor and hands the cell back.
#pragma once

#include <utility>

#include "base/interlocked.h"
#include "ref_count_pool.h"

template <class T>
class CRefPtr {
 public:
  CRefPtr() : m_count(NewCell()), m_object(nullptr) {}
  // Takes ownership of a newly created object (count 1).
  explicit CRefPtr(T* object) : m_count(NewCell()), m_object(object) {}
  CRefPtr(const CRefPtr& other) noexcept : m_count(other.m_count), m_object(other.m_object) {
    InterlockedIncrement(m_count);
  }
  // A pointer to a derived class shares its object as the base.
  template <class U>
  CRefPtr(const CRefPtr<U>& other) noexcept : m_count(other.m_count), m_object(other.m_object) {
    InterlockedIncrement(m_count);
  }
  ~CRefPtr() { Drop(m_count, m_object); }

  CRefPtr& operator=(const CRefPtr& other) {
    Assign(other);
    return *this;
  }

  // Copy and swap: the source's count goes up first, so assigning a pointer to itself, or
  // to another pointer of the same object, never deletes the object.
  void Assign(const CRefPtr& other) {
    CRefPtr copy(other);
    std::swap(m_count, copy.m_count);
    std::swap(m_object, copy.m_object);
  }

  // Lets go of the object; the pointer is null afterwards.
  void Release() { Assign(CRefPtr()); }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  bool IsNull() const { return m_object == nullptr; }
  explicit operator bool() const { return m_object != nullptr; }

  // Count of pointers sharing this cell (for tests and diagnostics).
  LONG UseCount() const { return *m_count; }

  friend bool operator==(const CRefPtr& a, const CRefPtr& b) { return a.m_object == b.m_object; }

 private:
  template <class U>
  friend class CRefPtr;

  static LONG* NewCell() {
    LONG* cell = CRefCountPool::Instance().Alloc();
    *cell = 1;
    return cell;
  }
  static void Drop(LONG* count, T* object) {
    if (InterlockedDecrement(count) == 0) {
      delete object;
      CRefCountPool::Instance().Free(count);
    }
  }

  LONG* m_count;
  T* m_object;
};
