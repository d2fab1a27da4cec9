// The framework's archive: the basic types stored into and loaded from a CFile in the native
// layout (little-endian, no padding, floats as their bits). An archive either stores or
// loads, as its mode says, and writes straight through to the file.
#pragma once

#include "base/cstring.h"
#include "mfc/file.h"

class CArchiveException {
 public:
  enum { none = 0, genericException = 1, readOnly = 2, endOfFile = 3, writeOnly = 4, badIndex = 5, badClass = 6,
         badSchema = 7 };
  explicit CArchiveException(int cause = none, LPCTSTR fileName = nullptr)
      : m_cause(cause), m_strFileName(fileName) {}
  virtual ~CArchiveException() = default;
  int m_cause;
  CString m_strFileName;
};

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1 };

  // The file stays the caller's; it must be open for writing (store) or reading (load).
  CArchive(CFile* file, UINT mode) : file_(file), loading_((mode & load) != 0) {}
  virtual ~CArchive() = default;
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return loading_; }
  BOOL IsStoring() const { return !loading_; }
  CFile* GetFile() const { return file_; }
  // Writes go straight to the file: both flush the file and nothing more.
  void Flush();
  void Close();

  // Storing into a loading archive throws CArchiveException::readOnly, loading from a
  // storing one writeOnly; a load that runs past the end of the file endOfFile. The file's
  // own CFileException passes to the caller.
  void Write(const void* buffer, UINT count);
  // Reads up to `count` bytes; fewer at the end of the file.
  UINT Read(void* buffer, UINT count);

  CArchive& operator<<(bool value) { return Put(static_cast<BYTE>(value ? 1 : 0)); }
  CArchive& operator<<(char value) { return Put(value); }
  CArchive& operator<<(BYTE value) { return Put(value); }
  CArchive& operator<<(SHORT value) { return Put(value); }
  CArchive& operator<<(WORD value) { return Put(value); }
  CArchive& operator<<(LONG value) { return Put(value); }
  CArchive& operator<<(DWORD value) { return Put(value); }
  CArchive& operator<<(LONGLONG value) { return Put(value); }
  CArchive& operator<<(ULONGLONG value) { return Put(value); }
  CArchive& operator<<(float value) { return Put(value); }
  CArchive& operator<<(double value) { return Put(value); }

  CArchive& operator>>(bool& value) {
    BYTE b = 0;
    Get(b);
    value = b != 0;
    return *this;
  }
  CArchive& operator>>(char& value) { return Get(value); }
  CArchive& operator>>(BYTE& value) { return Get(value); }
  CArchive& operator>>(SHORT& value) { return Get(value); }
  CArchive& operator>>(WORD& value) { return Get(value); }
  CArchive& operator>>(LONG& value) { return Get(value); }
  CArchive& operator>>(DWORD& value) { return Get(value); }
  CArchive& operator>>(LONGLONG& value) { return Get(value); }
  CArchive& operator>>(ULONGLONG& value) { return Get(value); }
  CArchive& operator>>(float& value) { return Get(value); }
  CArchive& operator>>(double& value) { return Get(value); }

 private:
  // The hosts we run on are little-endian, as the layout is: the bytes go as they are.
  template <class T>
  CArchive& Put(T value) {
    Write(&value, sizeof value);
    return *this;
  }
  template <class T>
  CArchive& Get(T& value) {
    T read{};
    if (Read(&read, sizeof read) != sizeof read) Fail(CArchiveException::endOfFile);
    value = read;
    return *this;
  }
  [[noreturn]] void Fail(int cause) const;

  CFile* file_;
  bool loading_;
};
