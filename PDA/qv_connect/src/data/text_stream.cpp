/*
 * Formats text to bytes and passes them to a derived stream's Put, then lets Close decide through
 * Commit whether the result counts. The first failed Put sets m_failed, after which Printf writes
 * nothing and Close skips Commit. The file stream must be opened before the first Printf, since
 * its Put fails until then.
 */
#include "text_stream.h"

#include <cstdarg>
#include <filesystem>

#include "base/last_error.h"
#include "base/wide_format.h"
#include "kernel/atomic_file.h"
#include "kernel/path_namespace.h"

bool CTextStream::Printf(const char* format, ...) {
  if (m_failed || m_closed) return false;
  va_list args;
  va_start(args, format);
  const std::string bytes = platform::FormatNarrowV(format, args);
  va_end(args);
  if (!Put(bytes)) m_failed = true;
  return !m_failed;
}

bool CTextStream::Close() {
  if (!m_closed) m_closed = !m_failed && Commit();
  return *m_closed;
}

bool CMemoryTextStream::Put(const std::string& bytes) {
  if (m_failAfter && m_bytes.size() + bytes.size() > *m_failAfter) {
    // Keeps the part that still fits: with a limit of 10, 8 bytes held and 5 coming, 2 are added.
    // The subtraction cannot wrap, because Printf stops calling Put after this failure.
    m_bytes.append(bytes, 0, *m_failAfter - m_bytes.size());
    return false;
  }
  m_bytes += bytes;
  return true;
}

bool CFileTextStream::Open(const CString& path) {
  const auto host = platform::ToHostPath(path.Str());
  if (!host) return false;
  std::error_code ec;
  const std::filesystem::path folder = host->parent_path();
  // A bare file name has an empty parent, which stands for the current folder. Checking here
  // reports a missing folder before any text is collected.
  if (!std::filesystem::is_directory(folder.empty() ? "." : folder, ec) || std::filesystem::is_directory(*host, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  m_hostPath = host->string();
  m_bytes.clear();
  m_open = true;
  return true;
}

bool CFileTextStream::Put(const std::string& bytes) {
  if (!m_open) return false;
  m_bytes += bytes;
  return true;
}

bool CFileTextStream::Commit() {
  if (!m_open) return false;
  m_open = false;
  return platform::WriteFileAtomically(m_hostPath, m_bytes);
}
