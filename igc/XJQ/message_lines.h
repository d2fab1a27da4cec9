// The library's message boxes: the owner window and quiet flag of the module state and the
// boxes that the exports show.
#pragma once

#include "base/wintypes.h"
#include "igc/XJQ/tstring.h"

struct HWND__;

namespace xjq {

struct ModuleState {
  HWND__* owner = nullptr;
  int quiet = 0;
};
ModuleState& Module();

// Splits the text at every CR, LF or CR LF and joins the lines with CR LF; the caption is
// "IGC_XJQ.DLL", followed by ": " and the title when there is one. Style 0, owned by the
// stored owner window.
int ShowMessageLines(const tString& text, const tString& title, unsigned style);
int ShowErrorLines(const tString& text);
int ShowErrorMessage(const char* text);

}  // namespace xjq
