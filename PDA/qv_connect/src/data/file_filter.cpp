/*
 * Copies the text, then makes one Remove pass per listed character.
 */
#include "file_filter.h"

namespace qvdata {

CString RemoveChars(const CString& text, const wchar_t* set) {
  CString copy = text;
  for (const wchar_t* c = set; *c; ++c) copy.Remove(*c);
  return copy;
}

}  // namespace qvdata
