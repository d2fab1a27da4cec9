// Small helpers of the recorder-link program.
#pragma once

#include <string>
#include <string_view>

#include "base/cstring.h"
#include "base/wintypes.h"

// The field with zero-based `index` of `text` split at every `separator`; empty fields count.
// An index below 0 or past the last field gives "".
CString GetDelimitedField(const CString& text, wchar_t separator, int index);

inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int MaxInt(int a, int b) { return a > b ? a : b; }

// The text with its terminator in the system code page ('?' for a character it lacks) into
// `buffer` of `size` bytes; answers the bytes written with the terminator, 0 when the buffer
// is too small or the conversion fails. The drivers fill their protocols' 8-bit fields so.
int WideToMultiByte(char* buffer, int size, const CString& text);
// 8-bit text of the system code page (up to its first NUL) as program text.
CString CStringFromNarrow(std::string_view bytes);
// The text in the system code page, without a terminator ('?' for a character it lacks).
std::string NarrowFromCString(const CString& text);

// Writes text as UTF-16 little-endian bytes (no byte-order mark, no terminator) at the
// position of a file the caller opened and closes.
class CUtf16FileWriter {
 public:
  explicit CUtf16FileWriter(HANDLE file) : m_file(file) {}
  virtual ~CUtf16FileWriter() = default;
  bool WriteString(const CString& text);

 private:
  HANDLE m_file;
};
