#include "igc/XJQ/message_lines.h"

#include <cstdio>
#include <string>

#include "ui/message_box.h"

// The host's message box, bound when the library is loaded into a program that offers one;
// without it the text goes to standard error.
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) __attribute__((weak));

namespace xjq {

ModuleState& Module() {
  static ModuleState state;
  return state;
}

int ShowMessageLines(const tString& text, const tString& title, unsigned style) {
  tVector<tString> lines = breakLines(text);
  tString joined;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) joined.AppendChars("\r\n");
    joined.Append(lines[i]);
  }
  tString caption("IGC_XJQ.DLL");
  if (!title.IsEmpty()) caption = caption + ": " + title;
  if (&::MessageBox != nullptr)
    return ::MessageBox(reinterpret_cast<HWND>(Module().owner), joined.WideChars(), caption.WideChars(), style);
  std::fprintf(stderr, "%s\n%s\n", caption.Chars(), joined.Chars());
  return IDOK;
}

int ShowErrorLines(const tString& text) { return ShowMessageLines(text, tString("Error"), 0); }

int ShowErrorMessage(const char* text) { return ShowErrorLines(tString(text)); }

}  // namespace xjq
