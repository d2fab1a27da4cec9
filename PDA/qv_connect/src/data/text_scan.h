// A small scanner for the fixed forms of turnpoint and airspace files, with the meaning of
// the C library's scan conversions: Int(width) is "%Nd" (leading white space skipped, the
// width counting the sign), Char is "%c" (no skipping), Double is "%f"/"%le". Each step
// gives false, and leaves the position, when its item is not there.
#pragma once

#include <string>
#include <string_view>

#include "base/cstring.h"

namespace qvdata {

class CTextScan {
 public:
  // The scanner keeps its own copy, so it may be made from a temporary.
  explicit CTextScan(std::wstring_view text) : m_text(text) {}
  explicit CTextScan(const CString& text) : m_text(text.Str()) {}

  bool Int(int& value, int width = 0);
  bool Char(wchar_t& ch);
  bool Double(double& value);
  // Expects `ch` next (a literal in a scan format; white space is not skipped).
  bool Literal(wchar_t ch);
  void SkipSpaces();
  bool AtEnd() const { return m_pos >= m_text.size(); }
  std::wstring_view Rest() const { return std::wstring_view(m_text).substr(m_pos); }
  size_t Position() const { return m_pos; }

 private:
  std::wstring m_text;
  size_t m_pos = 0;
};

// A leading decimal integer as the C library's wide conversion reads it; 0 when there is none.
int ToInt(const CString& text);

}  // namespace qvdata
