// A growable array of one element type, used as a list of text lines. Failures are raised as
// plain 8-bit texts.
#pragma once

#include <new>

template <typename T>
class tVector {
 public:
  tVector() = default;
  tVector(const tVector& other) { *this = other; }
  tVector& operator=(const tVector& other) {
    if (this == &other) return *this;
    T* array = other.count_ ? new (std::nothrow) T[other.count_] : nullptr;
    if (other.count_ && !array) throw "tVector: cannot allocate array";
    for (int i = 0; i < other.count_; ++i) array[i] = other.array_[i];
    delete[] array_;
    array_ = array;
    count_ = capacity_ = other.count_;
    return *this;
  }
  ~tVector() { delete[] array_; }

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }

  T& operator[](int index) {
    if (index < 0 || index >= count_) throw "tVector::operator[]: index out of range.";
    return array_[index];
  }
  const T& operator[](int index) const {
    if (index < 0 || index >= count_) throw "tVector::operator[]: index out of range.";
    return array_[index];
  }

  void Add(const T& element) {
    if (count_ >= capacity_) Grow();
    array_[count_++] = element;
  }
  void Grow() {
    int byHalf = count_ + count_ / 2, byTen = count_ + 10;
    ReAlloc(byHalf > byTen ? byHalf : byTen);
  }
  void ReAlloc(int capacity) {
    if (capacity < count_) throw "tVector::ReAlloc: passed too small allocation.";
    if (capacity <= capacity_) return;
    T* array = new (std::nothrow) T[capacity];
    if (!array) throw "tVector::ReAlloc: cannot allocate array";
    for (int i = 0; i < count_; ++i) array[i] = array_[i];
    delete[] array_;
    array_ = array;
    capacity_ = capacity;
  }
  void Clear() {
    delete[] array_;
    array_ = nullptr;
    count_ = capacity_ = 0;
  }

 private:
  int count_ = 0;
  int capacity_ = 0;
  T* array_ = nullptr;
};
