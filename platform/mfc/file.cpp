#include "mfc/file.h"

#include "base/codepage.h"
#include "base/last_error.h"
#include "kernel/file_io.h"

int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT: return hardIO;
    default: return genericException;
  }
}

CFile::CFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) throw error;
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  Abort();
  DWORD access = GENERIC_READ;
  switch (openFlags & 3) {
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: break;
  }
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  switch (openFlags & 0x70) {
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    default: break;
  }
  DWORD disposition = OPEN_EXISTING;
  if (openFlags & modeCreate) disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  HANDLE h = CreateFile(fileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    if (error) *error = CFileException(CFileException::OsErrorToException(code), code, fileName);
    return FALSE;
  }
  m_hFile = h;
  m_strFileName = fileName;
  return TRUE;
}

void CFile::ThrowOsError(DWORD osError) const {
  throw CFileException(CFileException::OsErrorToException(osError), osError, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD done = 0;
  if (!ReadFile(m_hFile, buffer, count, &done, nullptr)) ThrowOsError(GetLastError());
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD done = 0;
  if (!WriteFile(m_hFile, buffer, count, &done, nullptr)) ThrowOsError(GetLastError());
  if (done != count) ThrowOsError(ERROR_DISK_FULL);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LONG high = static_cast<LONG>(offset >> 32);
  DWORD low = SetFilePointer(m_hFile, static_cast<LONG>(offset & 0xFFFFFFFF), &high, from);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) ThrowOsError(GetLastError());
  return (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low;
}

ULONGLONG CFile::GetLength() const {
  DWORD high = 0;
  DWORD low = GetFileSize(m_hFile, &high);
  return (static_cast<ULONGLONG>(high) << 32) | low;
}

ULONGLONG CFile::GetPosition() const {
  LONG high = 0;
  DWORD low = SetFilePointer(m_hFile, 0, &high, FILE_CURRENT);
  return (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low;
}

void CFile::Flush() {
  if (IsOpen()) FlushFileBuffers(m_hFile);
}

void CFile::Close() {
  if (!IsOpen()) return;
  HANDLE h = m_hFile;
  m_hFile = INVALID_HANDLE_VALUE;
  if (!CloseHandle(h)) ThrowOsError(GetLastError());
}

void CFile::Abort() {
  if (!IsOpen()) return;
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) throw error;
}

CStdioFile::~CStdioFile() { Abort(); }

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  DropReadAhead();
  text_ = !(openFlags & typeBinary);
  return CFile::Open(fileName, openFlags & ~(typeText | typeBinary), error);
}

void CStdioFile::DropReadAhead() {
  if (readPos_ < readAhead_.size() && IsOpen()) {
    CFile::Seek(-static_cast<LONGLONG>(readAhead_.size() - readPos_), current);
  }
  readAhead_.clear();
  readPos_ = 0;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  DropReadAhead();
  return CFile::Read(buffer, count);
}

void CStdioFile::Write(const void* buffer, UINT count) {
  DropReadAhead();
  CFile::Write(buffer, count);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  DropReadAhead();
  return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetLength() const { return CFile::GetLength(); }

ULONGLONG CStdioFile::GetPosition() const {
  return CFile::GetPosition() - (readAhead_.size() - readPos_);
}

void CStdioFile::Flush() { CFile::Flush(); }

void CStdioFile::Close() {
  readAhead_.clear();
  readPos_ = 0;
  CFile::Close();
}

void CStdioFile::Abort() {
  readAhead_.clear();
  readPos_ = 0;
  CFile::Abort();
}

BOOL CStdioFile::ReadString(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (readPos_ >= readAhead_.size()) {
      char chunk[4096];
      UINT got = CFile::Read(chunk, sizeof chunk);
      readAhead_.assign(chunk, got);
      readPos_ = 0;
      if (got == 0) break;
    }
    char c = readAhead_[readPos_++];
    any = true;
    if (c == '\n') {
      if (text_ && !line.empty() && line.back() == '\r') line.pop_back();
      return TRUE;
    }
    line.push_back(c);
  }
  if (text_ && !line.empty() && line.back() == '\r') line.pop_back();
  return any ? TRUE : FALSE;
}

BOOL CStdioFile::ReadString(CString& line) {
  std::string bytes;
  BOOL ok = ReadString(bytes);
  line = CString(platform::AnsiToWide(bytes));
  return ok;
}

void CStdioFile::WriteString(const std::string& bytes) {
  if (!text_) {
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return;
  }
  std::string out;
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  Write(out.data(), static_cast<UINT>(out.size()));
}

void CStdioFile::WriteString(LPCTSTR text) { WriteString(platform::WideToAnsi(text ? text : L"")); }
