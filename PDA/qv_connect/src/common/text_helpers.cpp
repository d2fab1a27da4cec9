#include "PDA/qv_connect/src/common/text_helpers.h"

CString GetDelimitedField(const CString& text, wchar_t separator, int index) {
  if (index < 0) return CString();
  int start = 0;
  for (int field = 0; field < index; ++field) {
    const int next = text.Find(separator, start);
    if (next < 0) return CString();
    start = next + 1;
  }
  const int end = text.Find(separator, start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}
