// The rich-edit control: shows formatted text, read-only, filled and read back through
// streams (EM_STREAMIN / EM_STREAMOUT) in RTF or plain text, wrapped at the window edge or
// at a set line width (EM_SETTARGETDEVICE).
#pragma once

#include "ui/controls.h"

#define RICHEDIT_CLASS L"RichEdit20W"
#define RICHEDIT_CLASS10 L"RICHEDIT"

#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)

#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SF_UNICODE 0x0010
#define SFF_SELECTION 0x8000

// Character formats (EM_GETCHARFORMAT / EM_SETCHARFORMAT with SCF_SELECTION; without it
// the control's default format). `dwMask` names the fields that count: on reading, the ones
// the whole selection shares.
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000
#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
#define CFE_AUTOCOLOR 0x40000000
#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif

struct CHARFORMAT2 {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;  // twips
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  wchar_t szFaceName[LF_FACESIZE];
};
typedef CHARFORMAT2 CHARFORMAT;

// Paragraph formats of the paragraphs the selection touches.
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_NUMBERING 0x00000020
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFA_JUSTIFY 4
#define PFN_BULLET 1

struct PARAFORMAT2 {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wEffects;
  LONG dxStartIndent;
  LONG dxRightIndent;
  LONG dxOffset;  // twips
  WORD wAlignment;
};
typedef PARAFORMAT2 PARAFORMAT;

// A selection: characters cpMin up to cpMax; a paragraph's end counts as one character.
// cpMin 0 and cpMax -1 select everything.
struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;
};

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
