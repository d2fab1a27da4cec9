#include "thumb_texts.h"

#include "ui/string_table.h"

CString ThumbText(unsigned id, LPCTSTR fallback) {
  const std::wstring* text = platform::ui::FindString(id);
  return text ? CString(text->c_str()) : CString(fallback);
}
