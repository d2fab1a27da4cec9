/*
 * Reads numbers, single characters and literals from a wide text, left to right, through one
 * shared cursor, m_pos. Int and Double work on a local index and store it in m_pos only once a
 * value is accepted, so after a false the caller can try another form at the same place. ToInt
 * wraps a single Int call.
 */
#include "text_scan.h"

#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace qvdata {

void CTextScan::SkipSpaces() {
  while (m_pos < m_text.size() && std::iswspace(m_text[m_pos])) ++m_pos;
}

bool CTextScan::Int(int& value, int width) {
  size_t p = m_pos;
  while (p < m_text.size() && std::iswspace(m_text[p])) ++p;
  // The width counts from the first non-space: with width 3, "-123" gives -12 and leaves "3" for
  // the next call.
  const size_t end = width > 0 ? std::min(m_text.size(), p + size_t(width)) : m_text.size();
  bool negative = false;
  size_t q = p;
  if (q < end && (m_text[q] == L'+' || m_text[q] == L'-')) negative = m_text[q++] == L'-';
  const size_t digits = q;
  long long v = 0;
  while (q < end && m_text[q] >= L'0' && m_text[q] <= L'9') {
    // Beyond twelve significant digits the rest are consumed but not added, so v cannot overflow
    // before the clamp to 0x7FFFFFFF.
    if (v < 100000000000LL) v = v * 10 + (m_text[q] - L'0');
    ++q;
  }
  if (q == digits) return false;
  if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  value = int(negative ? -v : v);
  m_pos = q;
  return true;
}

bool CTextScan::Char(wchar_t& ch) {
  if (m_pos >= m_text.size()) return false;
  ch = m_text[m_pos++];
  return true;
}

bool CTextScan::Double(double& value) {
  size_t p = m_pos;
  while (p < m_text.size() && std::iswspace(m_text[p])) ++p;
  // Only what a number can hold is handed to the conversion (it must not see the rest).
  size_t q = p;
  while (q < m_text.size() && q - p < 64 &&
         (std::iswdigit(m_text[q]) || m_text[q] == L'.' || m_text[q] == L'+' || m_text[q] == L'-' ||
          m_text[q] == L'e' || m_text[q] == L'E'))
    ++q;
  std::string number;
  for (size_t i = p; i < q; ++i) number.push_back(char(m_text[i]));
  if (number.empty()) return false;
  char* stop = nullptr;
  const double v = std::strtod(number.c_str(), &stop);
  // A number too large for a double is no number: it could not be written back.
  if (stop == number.c_str() || !std::isfinite(v)) return false;
  value = v;
  // strtod may stop early: "47.5-12" is collected whole, but only "47.5" is consumed and "-12"
  // stays.
  m_pos = p + size_t(stop - number.c_str());
  return true;
}

bool CTextScan::Literal(wchar_t ch) {
  if (m_pos < m_text.size() && m_text[m_pos] == ch) {
    ++m_pos;
    return true;
  }
  return false;
}

int ToInt(const CString& text) {
  int value = 0;
  CTextScan scan(text);
  return scan.Int(value) ? value : 0;
}

}  // namespace qvdata
