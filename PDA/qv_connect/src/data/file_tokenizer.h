// CFileTokenizer: the line reader under every file filter and airspace reader. It reads an
// opened file (or bytes in memory) in small blocks, takes LF, CR and CR LF as line ends,
// converts each line from the system code page and counts lines for error messages.
#pragma once

#include <string>
#include <string_view>

#include "base/cstring.h"
#include "base/wintypes.h"

class CFileTokenizer {
 public:
  static constexpr int kMaxLine = 1024;

  // Reads through the file's handle, which stays the caller's.
  explicit CFileTokenizer(HANDLE file);
  // Reads the given bytes, which must outlive the reader.
  explicit CFileTokenizer(std::string_view bytes);
  virtual ~CFileTokenizer() = default;

  // The next line without its end. maxLength -1 or above 1024 means 1024; a line of
  // maxLength characters or more gives false, as does the end of the file before a line
  // starts. A last line without a line end is returned. skipEmpty passes over empty lines.
  // A NUL byte ends the line's text (the rest of that line is dropped).
  bool ReadLine(CString& line, int maxLength = -1, bool skipEmpty = true);

  // Number of the line read last (the first line is 1).
  int GetLineNumber() const { return m_lineNumber; }

 private:
  int GetChar();  // the next byte, or -1 at the end
  void UngetChar(int ch) { m_pushedBack = ch; }

  HANDLE m_file = nullptr;
  std::string_view m_memory;
  bool m_fromMemory = false;
  char m_block[128];
  size_t m_blockSize = 0;
  size_t m_blockPos = 0;
  int m_pushedBack = -2;  // -2: none
  bool m_atEnd = false;
  int m_lineNumber = 0;
  std::wstring m_buffer;
};
