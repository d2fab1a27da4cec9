// Selecting the program's global drawing tools into a DC. A tool whose creation failed has
// no handle; it is not selected and drawing goes on with the tool selected before.
#pragma once

#include "gdi/cdc.h"

inline void UsePen(CDC& dc, CPen& pen) {
  if (pen.m_hObject != nullptr) dc.SelectObject(&pen);
}
inline void UseBrush(CDC& dc, CBrush& brush) {
  if (brush.m_hObject != nullptr) dc.SelectObject(&brush);
}
inline void UseFont(CDC& dc, CFont& font) {
  if (font.m_hObject != nullptr) dc.SelectObject(&font);
}
