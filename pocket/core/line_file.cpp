#include "line_file.h"

#include <string>

#include "base/last_error.h"
#include "file_helpers.h"
#include "kernel/file_io.h"
#include "kernel/file_ops.h"
#include "kernel/handle.h"

namespace {

DWORD AccessOf(UINT flags) {
  switch (flags & 3) {
    case kModeWrite: return GENERIC_WRITE;
    case kModeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
  }
}

DWORD ShareOf(UINT flags) {
  switch (flags & 0x70) {
    case kShareExclusive: return 0;
    case kShareDenyWrite: return FILE_SHARE_READ;
    case kShareDenyRead: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

DWORD DispositionOf(UINT flags) {
  if (!(flags & kModeCreate)) return OPEN_EXISTING;
  return (flags & kModeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

CFileNoThrow::~CFileNoThrow() { CloseNT(); }

int CFileNoThrow::OpenNT(const CString& path, UINT flags) {
  CloseNT();
  m_path = path;
  m_flags = flags;
  m_handle = CreateFile(path, AccessOf(flags), ShareOf(flags), nullptr, DispositionOf(flags), FILE_ATTRIBUTE_NORMAL,
                        nullptr);
  if (m_handle == INVALID_HANDLE_VALUE) return -1;
  if ((flags & kModeNoTruncate) && SeekNT(0, 2) < 0) return -1;
  return 1;
}

int CFileNoThrow::ReopenNT() {
  CloseNT();
  UINT flags = m_flags;
  if (flags & kModeCreate) flags |= kModeNoTruncate;
  const UINT stored = m_flags;
  const int result = OpenNT(m_path, flags);
  m_flags = stored;
  return result;
}

int CFileNoThrow::CloseNT() {
  if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
  return 1;
}

long CFileNoThrow::SeekNT(LONG offset, int origin) {
  if (origin < 0 || origin > 2 || m_handle == INVALID_HANDLE_VALUE) return -1;
  SetLastError(NO_ERROR);
  const DWORD pos = SetFilePointer(m_handle, offset, nullptr, DWORD(origin));
  if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  return long(pos);
}

int CFileNoThrow::ReadNT(void* buffer, UINT count) {
  if (m_handle == INVALID_HANDLE_VALUE || count == 0 || buffer == nullptr) return -1;
  DWORD got = 0;
  if (!ReadFile(m_handle, buffer, count, &got, nullptr)) return -1;
  return int(got);
}

int CFileNoThrow::WriteNT(const void* buffer, UINT count) {
  if (m_handle == INVALID_HANDLE_VALUE || count == 0 || buffer == nullptr) return -1;
  DWORD written = 0;
  if (!WriteFile(m_handle, buffer, count, &written, nullptr) || written != count) return -1;
  return int(count);
}

int CFileNoThrow::SetFlushAfterWrite(BOOL flush) {
  m_flushAfterWrite = flush;
  return 1;
}

int CFileNoThrow::WriteStringNT(CString text) {
  std::string bytes;
  bytes.reserve(size_t(text.GetLength()));
  for (int i = 0; i < text.GetLength(); ++i) bytes.push_back(char(text.GetAt(i) & 0xFF));
  if (WriteNT(bytes.data(), UINT(bytes.size())) != int(bytes.size())) return -1;
  if (m_flushAfterWrite) FlushNT();
  return text.GetLength();
}

int CFileNoThrow::FlushNT() {
  if (m_handle == INVALID_HANDLE_VALUE) return -1;
  return FlushFileBuffers(m_handle) ? 1 : -1;
}

int CFileNoThrow::RenameNT(const CString& newPath) {
  CloseNT();
  if (!MoveFile(m_path, newPath)) return -1;
  m_path = newPath;
  return 1;
}

int CFileNoThrow::RemoveNT() { return DeleteFile(m_path) ? 1 : -1; }

long CFileNoThrow::GetLengthNT() {
  const long position = GetPositionNT();
  if (position < 0) return -1;
  const long length = SeekNT(0, 2);
  if (length < 0) return -1;
  if (SeekNT(position, 0) != position) return -1;
  return length;
}

long CFileNoThrow::GetPositionNT() { return SeekNT(0, 1); }

long CFileNoThrow::SetLengthNT(long length) {
  if (SeekNT(LONG(length), 0) != length) return -1;
  return SetEndOfFile(m_handle) ? length : -1;
}

CLineFile::CLineFile(const CString& path) : m_path(path) {}

BOOL CLineFile::Open(UINT flags, BOOL keepFlush) {
  m_flags = flags;
  if (flags & kModeWrite) SetReadOnlyAttr(m_path, FALSE);
  m_inBuffer = 0;
  m_readPos = 0;
  if (m_file.OpenNT(m_path, flags) == 1) {
    m_state = kLineOpen;
    if (!keepFlush) m_file.SetFlushAfterWrite(FALSE);
  } else {
    m_state = kLineError;
  }
  return m_state == kLineOpen;
}

BOOL CLineFile::Close() {
  if (m_state != kLineClosed && m_state != kLineError) {
    m_file.CloseNT();
    m_state = kLineClosed;
  }
  return m_state == kLineClosed;
}

BOOL CLineFile::Rename(const CString& newPath) { return m_file.RenameNT(newPath) == 1; }
BOOL CLineFile::Remove() { return m_file.RemoveNT() == 1; }

int CLineFile::WriteBytes(const void* buffer, UINT count) {
  if (count == 0) return 1;
  return m_file.WriteNT(buffer, count);
}

BOOL CLineFile::Write(CString text) {
  if (m_writeError) m_file.ReopenNT();
  m_writeError = m_file.WriteStringNT(text) == -1;
  return !m_writeError;
}

BOOL CLineFile::WriteLine(CString text) { return Write(text + L"\r\n"); }

// A line ends at CR LF, at CR alone or at LF alone, whatever the first line used: a file
// edited with another tool often mixes them, and a line end that is not taken for one
// would glue two lines together.
CString CLineFile::ReadLine() {
  if (m_state >= kLineEof) return CString();
  std::wstring line;
  if (m_state == kLineOpen) {
    m_inBuffer = 0;
    m_readPos = 0;
    m_afterCr = FALSE;
    m_state = kLineReading;
  }
  for (;;) {
    if (unsigned(m_readPos) >= m_inBuffer) {
      const int got = m_file.ReadNT(m_buffer, kBufferSize);
      if (got <= 0) {
        m_state = kLineEof;
        return CString(std::wstring_view(line));
      }
      m_inBuffer = unsigned(got);
      m_readPos = 0;
    }
    const unsigned char byte = m_buffer[m_readPos++];
    // The LF of a CR LF pair: the line ended at its CR.
    const BOOL pairedLf = byte == '\n' && m_afterCr;
    m_afterCr = byte == '\r';
    if (pairedLf) continue;
    if (byte == '\r' || byte == '\n') return CString(std::wstring_view(line));
    line.push_back(wchar_t(byte));
  }
}
