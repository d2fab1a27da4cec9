// Splitting a line into fields at a separator text, every field trimmed of white space.
#pragma once

#include "base/cstring.h"

class CStringTokenizer {
 public:
  CStringTokenizer(const CString& text, const CString& separator);
  virtual ~CStringTokenizer() = default;

  // True while unread text is left; a line that ends with the separator has no empty
  // last field.
  bool HasMoreTokens() const { return m_pos < m_text.GetLength(); }
  // The text up to the next separator (or the rest), trimmed at both ends; "" at the end.
  CString NextToken();

 private:
  CString m_text;
  CString m_separator;
  int m_pos = 0;
};

// CFieldTokenizer: fields of a comma-separated line in which a quoted part may hold the
// separator. Quote characters toggle the quoting and are removed (a doubled quote inside
// quotes gives one quote character); nothing is trimmed.
class CFieldTokenizer {
 public:
  CFieldTokenizer(const CString& text, wchar_t quote, wchar_t separator);
  virtual ~CFieldTokenizer() = default;

  bool HasMore() const { return m_pos < m_text.GetLength(); }
  CString Next();

 private:
  CString m_text;
  wchar_t m_quote;
  wchar_t m_separator;
  int m_pos = 0;
};
