#include "Desktop/src/tools/StdioTools.h"

#include <cstdarg>
#include <cstdio>

int StdioPrintf(CStdioFile& file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  try {
    file.WriteString(text);
  } catch (CFileException& e) {
    throw CFileException(CFileException::genericException, e.m_lOsError, file.GetFilePath());
  }
  return n;
}

BOOL CCountingStdioFile::ReadString(CString& line) {
  ++lineCount_;
  return CStdioFile::ReadString(line);
}

BOOL CCountingStdioFile::ReadString(std::string& line) {
  ++lineCount_;
  return CStdioFile::ReadString(line);
}
