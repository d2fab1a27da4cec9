// The library's own reference-counted text. A value shares one body with its copies; the body
// holds an 8-bit form, a wide form or both and makes a missing form from the other on first
// use (system code page). tString is also what a failed validation raises as its reason.
// Memory failures are raised as plain 8-bit texts (const char*), which the validation entry
// turns into tString reasons.
#pragma once

#include <mutex>

#include "igc/XJQ/tvector.h"

struct tStringBody {
  std::recursive_mutex lock;  // guards the count and the lazily made forms
  int count = 1;
  char* narrow = nullptr;
  wchar_t* wide = nullptr;

  tStringBody() = default;
  tStringBody(const tStringBody&) = delete;
  tStringBody& operator=(const tStringBody&) = delete;
  // A body destroyed while values still share it is a fault in the library: it is logged
  // and asserted, never thrown, because a throw out of a destructor ends the process.
  ~tStringBody();
};

// Enters the body's lock for the life of the scope.
class tStringLock {
 public:
  explicit tStringLock(tStringBody* body) : body_(body) { body_->lock.lock(); }
  ~tStringLock() { body_->lock.unlock(); }
  tStringLock(const tStringLock&) = delete;
  tStringLock& operator=(const tStringLock&) = delete;

 private:
  tStringBody* body_;
};

class tString {
 public:
  tString();
  tString(const char* text);  // NOLINT: texts convert implicitly, as the validators use them
  tString(const char* text, int maxLength);
  tString(const wchar_t* text);  // NOLINT
  tString(const tString& other);
  tString& operator=(const tString& other);
  tString& operator=(const char* text);
  tString& operator=(const wchar_t* text);
  virtual ~tString();

  void AppendChars(const char* text);
  void AppendWide(const wchar_t* text);
  void Append(const tString& other);
  void AppendInt(long value);

  const char* Chars() const;
  const wchar_t* WideChars() const;
  bool IsEmpty() const;
  bool Equals(const tString& other) const;
  // A copy without leading and trailing blanks and tabs.
  tString Trim() const;

  // For the tests: whether two values share one body, and that body's count.
  bool SharesBodyWith(const tString& other) const { return body_ == other.body_; }
  int ReferenceCount() const;

  // Drops this value's share of the body; "tString::Release: underflow" for a count at 0.
  void Release();

 private:
  void Adopt(tStringBody* body);
  void ReplaceText(char* narrow, wchar_t* wide);

  tStringBody* body_ = nullptr;
  int offset_ = 0;
  mutable const char* narrowCache_ = nullptr;
  mutable const wchar_t* wideCache_ = nullptr;
};

// Concatenation helpers for building messages.
tString operator+(const tString& a, const tString& b);
tString operator+(const tString& a, const char* b);
tString operator+(const tString& a, long number);

// The fault texts that the KLMN/F validator raises for the file's content.
class tFileError : public tString {
 public:
  using tString::tString;
  tFileError(const tString& text) : tString(text) {}  // NOLINT
};

// One tString per line; lines end at CR, LF or CR LF; empty lines between two breaks stay;
// a break at the very end adds no empty line.
tVector<tString> breakLines(const tString& text);
