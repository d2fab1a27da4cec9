// The rich-edit control: shows formatted text, read-only, filled and read back through
// streams (EM_STREAMIN / EM_STREAMOUT) in RTF or plain text, wrapped at the window edge or
// at a set line width (EM_SETTARGETDEVICE).
#pragma once

#include "ui/controls.h"

#define RICHEDIT_CLASS L"RichEdit20W"
#define RICHEDIT_CLASS10 L"RICHEDIT"

#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)

#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SF_UNICODE 0x0010
#define SFF_SELECTION 0x8000

#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13
#endif

// Reads (stream in) or takes (stream out) up to `cb` bytes; answers 0 to go on, any other
// value stops the stream and becomes its dwError.
typedef DWORD (*EDITSTREAMCALLBACK)(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* done);

struct EDITSTREAM {
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
};

// EM_STREAMIN (format, EDITSTREAM*): replaces the whole content and answers the number of
// characters loaded. A stream the callback failed (dwError = its value), RTF the control
// refuses (truncated, nested too deep, a malformed control word: dwError =
// ERROR_INVALID_DATA) or a stream longer than kMaxRichStreamBytes (the same) loads nothing
// and answers 0; the old content stays. SF_RTF content that does not begin with "{\rtf"
// is taken as plain text. SFF_SELECTION is not offered: the control is read-only.
//
// EM_STREAMOUT (format, EDITSTREAM*): writes the content as RTF or plain text; answers the
// number of bytes the callback took.
//
// EM_SETTARGETDEVICE (device context, line width in twips): 0 wraps at the window edge,
// 1 does not wrap, any other width wraps there.

namespace platform::ui {
inline constexpr size_t kMaxRichStreamBytes = 16u << 20;
// Registers the rich-edit classes (also done with the built-in controls).
void RegisterRichEditClass();
}  // namespace platform::ui
