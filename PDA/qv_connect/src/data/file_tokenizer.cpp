#include "file_tokenizer.h"

#include <algorithm>

#include "base/codepage.h"
#include "kernel/file_io.h"

CFileTokenizer::CFileTokenizer(HANDLE file) : m_file(file) {}

CFileTokenizer::CFileTokenizer(std::string_view bytes) : m_memory(bytes), m_fromMemory(true) {}

int CFileTokenizer::GetChar() {
  if (m_pushedBack != -2) {
    const int ch = m_pushedBack;
    m_pushedBack = -2;
    return ch;
  }
  if (m_blockPos == m_blockSize) {
    if (m_atEnd) return -1;
    if (m_fromMemory) {
      m_blockSize = std::min(sizeof m_block, m_memory.size());
      std::copy_n(m_memory.data(), m_blockSize, m_block);
      m_memory.remove_prefix(m_blockSize);
    } else {
      DWORD read = 0;
      if (!ReadFile(m_file, m_block, sizeof m_block, &read, nullptr)) read = 0;
      m_blockSize = read;
    }
    m_blockPos = 0;
    if (m_blockSize == 0) {
      m_atEnd = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(m_block[m_blockPos++]);
}

bool CFileTokenizer::ReadLine(CString& line, int maxLength, bool skipEmpty) {
  if (maxLength < 0 || maxLength > kMaxLine) maxLength = kMaxLine;
  for (;;) {
    int ch = GetChar();
    if (ch < 0) return false;
    m_buffer.clear();
    while (ch >= 0 && ch != '\n' && ch != '\r') {
      // The line is collected in a buffer of maxLength characters with its terminator:
      // a line that does not fit ends the reading.
      if (int(m_buffer.size()) >= maxLength - 1) return false;
      m_buffer.push_back(platform::AnsiByteToWide(static_cast<unsigned char>(ch)));
      ch = GetChar();
    }
    if (ch == '\r') {
      const int next = GetChar();
      if (next != '\n' && next >= 0) UngetChar(next);
    }
    ++m_lineNumber;
    // The line is a C text: a NUL byte in the file ends it there.
    const size_t nul = m_buffer.find(L'\0');
    if (nul != std::wstring::npos) m_buffer.resize(nul);
    if (m_buffer.empty() && skipEmpty) continue;
    line = CString(std::wstring_view(m_buffer));
    return true;
  }
}
