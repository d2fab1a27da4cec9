#include "string_tokenizer.h"

CStringTokenizer::CStringTokenizer(const CString& text, const CString& separator)
    : m_text(text), m_separator(separator) {}

CString CStringTokenizer::NextToken() {
  if (!HasMoreTokens()) return CString();
  const int found = m_separator.IsEmpty() ? -1 : m_text.Find(m_separator, m_pos);
  CString token;
  if (found < 0) {
    token = m_text.Mid(m_pos);
    m_pos = m_text.GetLength();
  } else {
    token = m_text.Mid(m_pos, found - m_pos);
    m_pos = found + m_separator.GetLength();
  }
  token.Trim();
  return token;
}

CFieldTokenizer::CFieldTokenizer(const CString& text, wchar_t quote, wchar_t separator)
    : m_text(text), m_quote(quote), m_separator(separator) {}

CString CFieldTokenizer::Next() {
  const std::wstring& s = m_text.Str();
  std::wstring field;
  bool quoted = false;
  size_t i = size_t(m_pos);
  for (; i < s.size(); ++i) {
    const wchar_t ch = s[i];
    if (ch == m_quote) {
      // Inside quotes a doubled quote stands for one quote character: that is how names
      // holding quotes are written.
      if (quoted && i + 1 < s.size() && s[i + 1] == m_quote) {
        field.push_back(ch);
        ++i;
        continue;
      }
      quoted = !quoted;
      continue;
    }
    if (ch == m_separator && !quoted) break;
    field.push_back(ch);
  }
  m_pos = int(i < s.size() ? i + 1 : s.size());
  return CString(std::wstring_view(field));
}
