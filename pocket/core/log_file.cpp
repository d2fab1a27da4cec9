#include "log_file.h"

#include <cstdarg>

#include "file_helpers.h"
#include "base/log_tap.h"
#include "kernel/file_ops.h"

CCriticalSection gLogLock;
CLogFile* pgLogFile = nullptr;
CLogFile* pgNmeaLogFile = nullptr;

CLogFile::CLogFile(const CString& path) : CLineFile(path) {
  CString file, parent;
  SplitPath(path, m_folder, file, parent);
}

BOOL CLogFile::OutputLine(CString text) {
  ++lCount;
  if (lCount >= m_nextCheck) {
    m_nextCheck += kCheckEvery;
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceEx(m_folder, &available, &total, &free)) {
      WriteLogLine(L"E: Unable to call GetDiskFreeSpaceEx() in CLogFile::OutputLine(); lCount = %d\r\n", lCount);
      m_suspended = TRUE;
    } else if (available.QuadPart >= kMinFreeBytes) {
      if (m_suspended)
        WriteLogLine(L"I: Logging has been resumed due to sufficient memory; lCount = %d\r\n", lCount);
      m_suspended = FALSE;
    } else {
      WriteLogLine(L"W: Logging in LogNMEA.txt has been suspended due to lack of memory; lCount = %d\r\n", lCount);
      m_suspended = TRUE;
    }
  }
  if (m_suspended) return FALSE;
  return WriteLine(text);
}

void WriteLogLine(LPCWSTR format, ...) {
  CSingleLock lock(&gLogLock);
  lock.Lock(INFINITE);
  if (!lock.IsLocked() || pgLogFile == nullptr) return;
  va_list args;
  va_start(args, format);
  pgLogFile->m_format.FormatV(format, args);
  va_end(args);
  CString copy = pgLogFile->m_format;
  // A script waiting for a line hears it once the file has it.
  if (pgLogFile->Write(copy)) platform::NoteLogLine(copy.Str());
}
