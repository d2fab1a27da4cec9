// The framework's file classes over the native file calls: CFile (binary, by handle),
// CStdioFile (a text file read line by line; "\n" is written as CR LF and CR LF read as "\n", as
// a text-mode stream does natively) and CFileException. Paths are program paths of the
// process's namespace and go through the path translation like every file.
#pragma once

#include <string>

#include "base/cstring.h"
#include "base/wintypes.h"

class CFileException {
 public:
  enum { none = 0, genericException = 1, fileNotFound = 2, badPath = 3, tooManyOpenFiles = 4,
         accessDenied = 5, invalidFile = 6, removeCurrentDir = 7, directoryFull = 8,
         badSeek = 9, hardIO = 10, sharingViolation = 11, lockViolation = 12, diskFull = 13,
         endOfFile = 14 };
  CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
  virtual ~CFileException() = default;
  // The cause that a native error code stands for.
  static int OsErrorToException(LONG osError);
  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
    shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030, shareDenyNone = 0x0040,
    modeNoInherit = 0x0080, modeCreate = 0x1000, modeNoTruncate = 0x2000,
    typeText = 0x4000, typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Throws CFileException when the file cannot be opened.
  CFile(LPCTSTR fileName, UINT openFlags);
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // FALSE (and the cause in *error when given) when the file cannot be opened.
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // Throws CFileException on a failing read; fewer bytes at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  // Throws CFileException when not every byte was written.
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  // Throws CFileException when closing fails; closing a closed file does nothing.
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();
  CString GetFilePath() const { return m_strFileName; }
  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

  HANDLE m_hFile = INVALID_HANDLE_VALUE;

 protected:
  [[noreturn]] void ThrowOsError(DWORD osError) const;
  CString m_strFileName;
};

class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  CStdioFile(LPCTSTR fileName, UINT openFlags);
  ~CStdioFile() override;

  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetLength() const override;
  ULONGLONG GetPosition() const override;
  void Flush() override;
  void Close() override;
  void Abort() override;

  // The next line without its line end, in the system code page; FALSE at the end of
  // the file (when nothing was read).
  virtual BOOL ReadString(CString& line);
  // Single-byte form: the line's bytes as they stand in the file.
  virtual BOOL ReadString(std::string& line);
  // Writes the text; "\n" becomes CR LF in text mode. Throws CFileException on failure.
  virtual void WriteString(LPCTSTR text);
  void WriteString(const std::string& bytes);

  bool IsText() const { return text_; }

 private:
  // Read-ahead for ReadString; the handle's position is past it.
  void DropReadAhead();
  bool text_ = true;
  std::string readAhead_;
  size_t readPos_ = 0;
};
