// The glide computer's file classes: nothing here throws; every failure is a -1 result,
// FALSE, the error state, or the write-error flag.
//
// CFileNoThrow is a thin file on the kernel calls with the framework's mode flags;
// CLineFile reads and writes 8-bit text lines: each byte read becomes the character of
// the same code (no code page), each character written gives its low byte. A line read
// ends at CR LF, CR or LF, mixed as they come.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"

// The framework's file mode flags, as stored in and passed between the file classes.
inline constexpr UINT kModeRead = 0x0000;
inline constexpr UINT kModeWrite = 0x0001;
inline constexpr UINT kModeReadWrite = 0x0002;
inline constexpr UINT kShareExclusive = 0x0010;
inline constexpr UINT kShareDenyWrite = 0x0020;
inline constexpr UINT kShareDenyRead = 0x0030;
inline constexpr UINT kShareDenyNone = 0x0040;
inline constexpr UINT kModeCreate = 0x1000;
inline constexpr UINT kModeNoTruncate = 0x2000;

class CFileNoThrow {
 public:
  CFileNoThrow() = default;
  virtual ~CFileNoThrow();
  CFileNoThrow(const CFileNoThrow&) = delete;
  CFileNoThrow& operator=(const CFileNoThrow&) = delete;

  int OpenNT(const CString& path, UINT flags);
  // Opens the stored path again. A reopen continues the file: it never truncates what was
  // written before the failure that made the caller reopen.
  int ReopenNT();
  int CloseNT();
  long SeekNT(LONG offset, int origin);
  long SeekToBeginNT() { return SeekNT(0, 0); }
  long SeekToEndNT() { return SeekNT(0, 2); }
  int ReadNT(void* buffer, UINT count);
  int WriteNT(const void* buffer, UINT count);
  int SetFlushAfterWrite(BOOL flush);
  int WriteStringNT(CString text);
  int FlushNT();
  int RenameNT(const CString& newPath);
  int RemoveNT();
  long GetLengthNT();
  long GetPositionNT();
  long SetLengthNT(long length);

  BOOL IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
  const CString& GetPath() const { return m_path; }

 private:
  HANDLE m_handle = INVALID_HANDLE_VALUE;
  CString m_path;
  UINT m_flags = 0;
  BOOL m_flushAfterWrite = TRUE;
};

enum LineFileState { kLineOpen = 0, kLineReading = 1, kLineEof = 2, kLineClosed = 3, kLineError = 4 };

class CLineFile {
 public:
  static constexpr unsigned kBufferSize = 4096;

  explicit CLineFile(const CString& path);
  virtual ~CLineFile() = default;

  BOOL Open(UINT flags, BOOL keepFlush);
  BOOL Close();
  BOOL Rename(const CString& newPath);
  BOOL Remove();
  long GetLength() { return m_file.GetLengthNT(); }
  long GetPosition() { return m_file.GetPositionNT(); }
  long SetLength(long length) { return m_file.SetLengthNT(length); }
  long SeekToEnd() { return m_file.SeekToEndNT(); }
  long SeekToBegin() { return m_file.SeekToBeginNT(); }
  int WriteBytes(const void* buffer, UINT count);
  BOOL Write(CString text);
  BOOL WriteLine(CString text);
  CString ReadLine();

  int GetState() const { return m_state; }
  BOOL HasWriteError() const { return m_writeError; }
  const CString& GetPath() const { return m_path; }

 protected:
  int m_state = kLineClosed;
  CString m_path;
  CFileNoThrow m_file;
  unsigned char m_buffer[kBufferSize] = {};
  unsigned m_inBuffer = 0;
  int m_readPos = 0;
  BOOL m_afterCr = FALSE;  // the last byte taken was a CR: an LF next belongs to it
  UINT m_flags = 0;
  BOOL m_writeError = FALSE;
};
