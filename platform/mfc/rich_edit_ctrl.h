// The framework's rich-edit control: the stream, wrap and read-only calls the installer's
// licence page makes.
#pragma once

#include "mfc/wnd.h"
#include "ui/richedit.h"

// Makes the rich-edit classes available; TRUE once they are.
BOOL AfxInitRichEdit();
BOOL AfxInitRichEdit2();

class CRichEditCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    AfxInitRichEdit();
    return CWnd::Create(RICHEDIT_CLASS, L"", style, rect, parent, id);
  }
  long StreamIn(int format, EDITSTREAM& es) {
    return static_cast<long>(SendMessage(EM_STREAMIN, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&es)));
  }
  long StreamOut(int format, EDITSTREAM& es) {
    return static_cast<long>(SendMessage(EM_STREAMOUT, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&es)));
  }
  BOOL SetTargetDevice(HDC dc, long lineWidth) {
    return static_cast<BOOL>(SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(dc), lineWidth));
  }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
  void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
};
