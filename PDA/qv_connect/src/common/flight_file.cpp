/*
 * Writes a download under a temporary name and renames it at the end. Create opens the temporary
 * file, Write appends to it, and Commit or Discard closes it; a null m_handle means that no file
 * is open, and Write and Commit then refuse.
 */
#include "PDA/qv_connect/src/common/flight_file.h"

#include "base/base.h"
#include "kernel/file_io.h"
#include "kernel/file_ops.h"

CFlightFileWriter::~CFlightFileWriter() { Discard(); }

CString CFlightFileWriter::TempNameOf(const CString& target) { return target + L".part"; }

bool CFlightFileWriter::Create(const CString& target) {
  // Must come before m_temp changes, because Discard deletes an unfinished file by that name.
  Discard();
  m_target = target;
  m_temp = TempNameOf(target);
  HANDLE handle = CreateFile(m_temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    m_lastError = GetLastError();
    m_handle = nullptr;
    return false;
  }
  m_handle = handle;
  return true;
}

bool CFlightFileWriter::Write(const void* data, DWORD count) {
  if (m_handle == nullptr) return false;
  DWORD written = 0;
  // A short write counts as a failure too. The file stays open, and the caller has to Discard it
  // instead of calling Commit.
  if (!WriteFile(m_handle, data, count, &written, nullptr) || written != count) {
    m_lastError = GetLastError();
    return false;
  }
  return true;
}

bool CFlightFileWriter::Commit() {
  if (m_handle == nullptr) return false;
  const bool flushed = FlushFileBuffers(m_handle) != FALSE;
  CloseHandle(m_handle);
  // Discard does nothing from here on, so each failure below deletes the temporary file itself.
  m_handle = nullptr;
  if (!flushed) {
    m_lastError = GetLastError();
    DeleteFile(m_temp);
    return false;
  }
  // The old file goes only once the new one is whole; MoveFile does not replace.
  if (GetFileAttributes(m_target) != INVALID_FILE_ATTRIBUTES && !DeleteFile(m_target)) {
    m_lastError = GetLastError();
    DeleteFile(m_temp);
    return false;
  }
  if (!MoveFile(m_temp, m_target)) {
    m_lastError = GetLastError();
    DeleteFile(m_temp);
    return false;
  }
  return true;
}

void CFlightFileWriter::Discard() {
  if (m_handle != nullptr) {
    CloseHandle(m_handle);
    m_handle = nullptr;
    DeleteFile(m_temp);
  }
}
