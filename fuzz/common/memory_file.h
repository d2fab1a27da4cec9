// Host file objects over fuzz input: a CFile that reads from memory, and a text file that
// takes every write and keeps nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "mfc/file.h"

class MemoryFile : public CFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
  UINT Read(void* buffer, UINT count) override {
    const size_t n = std::min<size_t>(count, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<UINT>(n);
  }
  ULONGLONG GetLength() const override { return bytes_.size(); }
  ULONGLONG GetPosition() const override { return at_; }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

class DiscardingTextFile : public CStdioFile {
 public:
  void Write(const void*, UINT) override {}
  void WriteString(LPCTSTR) override {}
};
